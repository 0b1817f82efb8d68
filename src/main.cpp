/*
 * Passes the command line to bw::runProgram and returns its result as the exit status.
 */
#include "app/startup.h"

int main(int argc, char** argv) { return bw::runProgram(argc, argv); }
