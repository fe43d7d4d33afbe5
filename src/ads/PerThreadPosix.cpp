#include <utility>
#include <vector>

#include "ads/PerThread.h"

namespace Orvane::Motion::Ads {
namespace {

// Here a thread_local's destructor is safe, and it also runs for the main thread at exit.
struct ExitList {
    std::vector<std::pair<void (*)(void*), void*>> entries;
    ~ExitList() {
        for (auto entry = entries.rbegin(); entry != entries.rend(); ++entry) {
            entry->first(entry->second);
        }
    }
};

thread_local ExitList exitList;

}  // namespace

void AtThreadExit(void (*destroy)(void*), void* object) {
    exitList.entries.emplace_back(destroy, object);
}

}  // namespace Orvane::Motion::Ads
