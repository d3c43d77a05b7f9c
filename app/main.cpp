#include <cstdio>
int main() { std::puts("Drift"); return 0; }
