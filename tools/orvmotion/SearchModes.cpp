/*
 * Holds one table entry per alignment search mode, so that callers can treat modes with different
 * parameter structs alike. MakeMode hides each struct behind functions that take and give JSON,
 * Modes keeps the results for the life of the program, and FindSearchMode looks one up by name. A
 * new mode has to be added to the map, to SearchModeNames and to the error text in FindSearchMode.
 */
#include "SearchModes.h"

#include <map>

#include "BrokenRules.h"

namespace OrvTool {

namespace {

// The callers pass the same overloaded setter name twice; the two pointer types pick the overload
// without and the one with a rotation centre. The lambdas refer to `fields` without copying it, so
// it must outlive the mode.
template <class Param>
SearchMode MakeMode(const ParameterFields<Param>& fields,
                    Alignment::ErrorCode (Alignment::*set)(Param),
                    Alignment::ErrorCode (Alignment::*setWithCenter)(Param,
                                                                     Alignment::RotationCenter),
                    Alignment::ErrorCode (Alignment::*start)(),
                    std::optional<Orvane::Motion::Capabilities::Feature> needs = {}) {
    SearchMode mode;
    // The defaults are those of a value-initialised Param, written out afresh on each call.
    mode.defaults = [&fields] { return fields.Write(Param{}); };
    mode.table = &fields.Table();
    mode.set = [&fields, set, setWithCenter](Alignment& unit, const nlohmann::json& params,
                                             const std::string& source,
                                             const std::optional<Alignment::RotationCenter>& center,
                                             const std::string& what) {
        const Param parameter = fields.Read(params, source);
        // The parameter block and the centre go along with the result code, so that a refusal can
        // be explained by the values that caused it.
        RequireAccepted(center ? (unit.*setWithCenter)(parameter, *center) : (unit.*set)(parameter),
                        what, parameter, center);
    };
    mode.start = start;
    mode.needs = needs;
    return mode;
}

const std::map<std::string, SearchMode>& Modes() {
    // Built on the first call, which the language makes thread-safe, and const afterwards, so the
    // references FindSearchMode returns stay valid. Of these modes, loop-back alone passes a
    // required feature.
    static const std::map<std::string, SearchMode> kModes{
        {"single", MakeMode(SingleFields(), &Alignment::SetSingle, &Alignment::SetSingle,
                            &Alignment::StartSingle)},
        {"flat",
         MakeMode(FlatFields(), &Alignment::SetFlat, &Alignment::SetFlat, &Alignment::StartFlat)},
        {"focus", MakeMode(FocusFields(), &Alignment::SetFocus, &Alignment::SetFocus,
                           &Alignment::StartFocus)},
        {"two-ch-rotation", MakeMode(TwoChRotationFields(), &Alignment::SetTwoChRotation,
                                     &Alignment::SetTwoChRotation, &Alignment::StartTwoChRotation)},
        {"mmf-rotation", MakeMode(MMFRotationFields(), &Alignment::SetMMFRotation,
                                  &Alignment::SetMMFRotation, &Alignment::StartMMFRotation)},
        {"loop-back",
         MakeMode(LoopBackFields(), &Alignment::SetLoopBack, &Alignment::SetLoopBack,
                  &Alignment::StartLoopBack, Orvane::Motion::Capabilities::Feature::LoopBack)},
    };
    return kModes;
}

}  // namespace

const std::vector<std::string>& SearchModeNames() {
    // Kept apart from the map because a std::map iterates in sorted order and would put "flat"
    // first.
    static const std::vector<std::string> kNames{"single",          "flat",         "focus",
                                                 "two-ch-rotation", "mmf-rotation", "loop-back"};
    return kNames;
}

const SearchMode& FindSearchMode(const std::string& name) {
    const auto found = Modes().find(name);
    if (found == Modes().end()) {
        throw UsageError("unknown search mode '" + name +
                         "': single, flat, focus, two-ch-rotation, mmf-rotation or loop-back");
    }
    return found->second;
}

}  // namespace OrvTool
