#include <vector>

#include "ads/PerThread.h"

namespace Orvane::Motion::Ads {
namespace {

struct Entry {
    void (*destroy)(void*);
    void* object;
    void (*forget)(void*);
    void* slot;
};

// Set once the list has run: what is made after that lives on with the process (it is
// still reachable through its slot).
thread_local bool listRan = false;

// Here a thread_local's destructor is safe, and it also runs for the main thread at exit,
// before the static destructors, which may still use the library.
struct ExitList {
    std::vector<Entry> entries;
    ~ExitList() {
        for (auto entry = entries.rbegin(); entry != entries.rend(); ++entry) {
            entry->destroy(entry->object);
            entry->forget(entry->slot);
        }
        listRan = true;
    }
};

thread_local ExitList exitList;

}  // namespace

void AtThreadExit(void (*destroy)(void*), void* object, void (*forget)(void*), void* slot) {
    if (listRan) return;
    exitList.entries.push_back({destroy, object, forget, slot});
}

}  // namespace Orvane::Motion::Ads
