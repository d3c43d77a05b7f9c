// expect-error: start a routine by calling it on its owner
// A behaviour cannot start the routine method of an unrelated class on itself.
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

using namespace drift;

class Mine : public Behaviour {
public:
    Routine Run() { co_await NextFrame(); }
};
class Other : public Behaviour {
public:
    int runs = 0;
    Routine Run() {
        ++runs;
        co_await NextFrame();
    }
};

void StartOne(Mine& mine) {
#ifdef DRIFT_COMPILE_FAIL
    mine.StartRoutine(&Other::Run);
#else
    mine.StartRoutine(mine.Run());
#endif
}
