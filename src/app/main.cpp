/*
 * Passes the command line to tervalis::run and returns its exit code.
 */
#include "app/startup.h"

int main(int argc, char* argv[])
{
    return tervalis::run(argc, argv);
}
