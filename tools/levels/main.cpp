// drift-levels: the level author's tool.
//   check [--assets DIR]   parse, solve and check the hint of every listed level
//   solve FILE [--trace]   print a shortest solution in the hint notation
//   hints [--assets DIR]   rewrite the hint table from the solutions
#include "tools/levels/LevelsTool.h"

int main(int argc, char** argv) {
    return drift::levels_tool::Main(argc, argv);
}
