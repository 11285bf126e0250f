/*
 * Issues ids from a process-wide table of slots and takes them back. Constructing an object claims
 * a slot, and unregistering bumps its generation so that ids handed out earlier stop matching. An
 * id can thus be tested without touching the object's memory.
 */
#include "engine/core/Object.h"

namespace engine {
namespace {

struct Slot {
    uint32_t generation = 1;
    bool live = false;
};

struct Registry {
    std::vector<Slot> slots{Slot{}};  // slot 0 stays unused
    std::vector<uint32_t> freeSlots;
};

Registry& TheRegistry() {
    static Registry registry;
    return registry;
}

ObjectId Allocate() {
    Registry& r = TheRegistry();
    uint32_t slot;
    if (!r.freeSlots.empty()) {
        slot = r.freeSlots.back();
        r.freeSlots.pop_back();
    } else {
        slot = static_cast<uint32_t>(r.slots.size());
        r.slots.push_back({});
    }
    r.slots[slot].live = true;
    return {slot, r.slots[slot].generation};
}

}  // namespace

Object::Object() : id_(Allocate()) {}
Object::Object(const Object&) : id_(Allocate()) {}
Object::~Object() { Unregister(); }

void Object::Unregister() {
    // The destructor calls this again after an owner's earlier call; returning here keeps the slot
    // from entering the free list twice.
    if (id_.generation == 0) return;
    Registry& r = TheRegistry();
    Slot& slot = r.slots[id_.slot];
    slot.live = false;
    // An id {5, 1} goes stale as slot 5 moves to generation 2, even once reused.
    ++slot.generation;
    if (slot.generation == 0) slot.generation = 1;
    r.freeSlots.push_back(id_.slot);
    id_.generation = 0;
}

bool Object::IsAlive() const { return id_.generation != 0; }

bool Object::IsAlive(ObjectId id) {
    const Registry& r = TheRegistry();
    return id.generation != 0 && id.slot < r.slots.size() && r.slots[id.slot].live &&
           r.slots[id.slot].generation == id.generation;
}

}  // namespace engine
