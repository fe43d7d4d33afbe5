/*
 * Holds a single profile block behind a mutex, replaced as a whole by each store.
 */
#include "adjust/ProfileParameterStore.h"

#include <mutex>

namespace {

struct Store {
    std::mutex mutex;
    ProfileParameterBlock block;
};

Store& Instance() {
    static Store store;
    return store;
}

}  // namespace

void StoreProfileParameter(const ProfileParameterBlock& block) {
    Store& store = Instance();
    std::lock_guard lock(store.mutex);
    store.block = block;
}

ProfileParameterBlock GetProfileParameter() {
    Store& store = Instance();
    std::lock_guard lock(store.mutex);
    // The return copy is made before the lock is released, so a reader cannot see a half-written
    // block.
    return store.block;
}
