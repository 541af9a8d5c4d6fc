// Writes the game's icon as a PNG for the install: glidepath-icon SIZE FILE.png
#include <cstdlib>
#include <iostream>

#include "app/AppIcon.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: glidepath-icon SIZE FILE.png\n";
        return 2;
    }
    int size = std::atoi(argv[1]);
    if (size < 16 || size > 1024) {
        std::cerr << "glidepath-icon: SIZE must be between 16 and 1024\n";
        return 2;
    }
    return glidepath::drawAppIcon(size).writePng(argv[2]) ? 0 : 1;
}
