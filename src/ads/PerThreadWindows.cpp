#include <windows.h>

#include <utility>
#include <vector>

#include "ads/PerThread.h"

namespace Orvane::Motion::Ads {
namespace {

using ExitList = std::vector<std::pair<void (*)(void*), void*>>;

// Windows runs a fiber-local slot's callback when the thread ends, on memory of our own.
void WINAPI RunExitList(void* value) {
    auto* list = static_cast<ExitList*>(value);
    for (auto entry = list->rbegin(); entry != list->rend(); ++entry) entry->first(entry->second);
    delete list;
}

DWORD ExitListIndex() {
    static const DWORD index = ::FlsAlloc(&RunExitList);
    return index;
}

}  // namespace

// The slot is not forgotten here: the runtime may have freed the thread's thread_local
// storage by the time the callback runs.
void AtThreadExit(void (*destroy)(void*), void* object, void (*)(void*), void*) {
    const DWORD index = ExitListIndex();
    if (index == FLS_OUT_OF_INDEXES) return;  // the object then lives on with the process
    auto* list = static_cast<ExitList*>(::FlsGetValue(index));
    if (list == nullptr) {
        list = new ExitList;
        if (!::FlsSetValue(index, list)) {
            delete list;
            return;
        }
    }
    list->emplace_back(destroy, object);
}

}  // namespace Orvane::Motion::Ads
