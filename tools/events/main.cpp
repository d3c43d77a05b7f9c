// drift-events: what players did in each level, from analytics event logs (docs/services.md).
#include "tools/events/EventsReport.h"

#include <iostream>

int main(int argc, char** argv) {
    return drift::events_tool::Run(argc, argv, std::cout, std::cerr);
}
