// Entry point of Quendrik.
#include "misc.h"

int main(int, char**) { return 0; }
