#pragma once
// A problem in an authored file (a level, the level list, the hint table), located at the
// character at fault.
#include <string>

namespace drift::level {

struct ParseError {
    std::string fileName;
    int line = 0;
    int column = 0;
    std::string what;
    // "file:line:column: what is wrong"
    std::string Message() const {
        return fileName + ":" + std::to_string(line) + ":" + std::to_string(column) + ": " + what;
    }
};

} // namespace drift::level
