/*
 * Hands control to run_program and returns its result as the exit status.
 */
#include "app/startup.h"

int main(int argc, char** argv) { return lum::run_program(argc, argv); }
