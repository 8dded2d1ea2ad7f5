// Starts as the program starts and prints what it takes of its command line, in place of its
// window: "logged: " and the line it logs, "project: " and the project it takes, "refused: " and
// the one it names and does not take ("-" for none).
#include "app/arguments.h"
#include "app/startup.h"

#include <cstdio>

int main(int argc, char* argv[])
{
    return tervalis::run(argc, argv, [](QApplication&, const tervalis::CommandLine& line) {
        std::printf("logged: %s\nproject: %s\nrefused: %s\n", qUtf8Printable(tervalis::format_arguments(line.given)),
                    qUtf8Printable(line.project.value_or(QStringLiteral("-"))),
                    qUtf8Printable(line.refused.value_or(QStringLiteral("-"))));
        return 0;
    });
}
