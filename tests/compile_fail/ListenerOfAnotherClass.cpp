// expect-error: a member function callback must belong to its owner
// A listener given as a member function must be a member of its owner's class.
#include "engine/core/Event.h"
#include "engine/core/Object.h"

using namespace drift;

class Mine : public Behaviour {
public:
    void Clicked() {}
};
class Other : public Behaviour {
public:
    int clicks = 0;
    void Clicked() { ++clicks; }
};

void Listen(Event<>& onClick, Mine& mine) {
#ifdef DRIFT_COMPILE_FAIL
    onClick.AddListener(&mine, &Other::Clicked);
#else
    onClick.AddListener(&mine, &Mine::Clicked);
#endif
}
