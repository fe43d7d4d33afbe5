/*
 * Hands a refusal's library message to Refuse, which never returns; None simply falls through.
 */
#include "Construction.h"

#include "Errors.h"

namespace OrvPy {

void RequireConstructible(Orvane::Motion::Capabilities::Refusal refusal) {
    if (refusal != Orvane::Motion::Capabilities::Refusal::None) {
        Refuse(Orvane::Motion::Capabilities::MessageOf(refusal));
    }
}

}  // namespace OrvPy
