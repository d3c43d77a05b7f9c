// expect-error: a Routine is a non-const member function of a Behaviour
// A coroutine lambda cannot be a routine: it would run on after its captures are gone.
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

using namespace drift;

class Owner : public Behaviour {
public:
    int count = 0;
    Routine Count() {
        co_await NextFrame();
        ++count;
    }
};

void StartOne(Owner& owner) {
#ifdef DRIFT_COMPILE_FAIL
    int local = 0;
    owner.StartRoutine([&local]() -> Routine {
        co_await NextFrame();
        ++local;
    }());
#else
    owner.StartRoutine(owner.Count());
#endif
}
