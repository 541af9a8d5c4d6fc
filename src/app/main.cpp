/*
 * Turns the arguments into a CommandLine and passes it to runGameApp, whose result becomes the
 * exit status, while a usage error from either step gives 2 with the usage line, a JSON error 2
 * without it, and other standard exceptions from the run 1.
 */
#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/GameApp.h"
#include "engine/json/Json.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    glidepath::CommandLine cl;
    try {
        cl = glidepath::parseCommandLine(args);
    } catch (const glidepath::UsageError& e) {
        std::cerr << "glidepath: " << e.what() << "\n" << glidepath::usageLine() << "\n";
        return 2;
    }
    try {
        return glidepath::runGameApp(cl);
    } catch (const glidepath::UsageError& e) {
        std::cerr << "glidepath: " << e.what() << "\n" << glidepath::usageLine() << "\n";
        return 2;
    } catch (const engine::JsonError& e) {
        std::cerr << "glidepath: " << e.what() << "\n";
        return 2;
    } catch (const std::exception& e) {
        std::cerr << "glidepath: " << e.what() << "\n";
        return 1;
    }
}
