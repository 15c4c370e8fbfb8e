/*
 * Runs the application with the arguments after the program's path.
 */
#include "vorn/app/application.h"

int main(int argc, char** argv)
{
    // With an argc of 0 the range is empty.
    Vorn::Application().run({argv + std::min(argc, 1), argv + argc});
}
