/*
 * Flushes the message before _Exit, which need not flush open streams.
 */
#include "adjust/RefuseConstruction.h"

#include <cstdio>
#include <cstdlib>
#include <iostream>

void RefuseConstruction(std::string_view message) {
    std::cout << message << std::endl;
    std::fflush(stdout);
    std::_Exit(1);
}
