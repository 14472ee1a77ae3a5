// A stand-in for a TeX tool in the process tests: it works through its
// arguments as a little script, so each test says what the child does.
//
//   print TEXT   write TEXT and a line feed
//   bytes HEX    write the bytes of HEX (pairs of hex digits) as they are
//   args ...     write every remaining argument as <argument> on a line
//   cwd          write the working folder
//   readline     read up to a line feed and write "got:" and its bytes in hex
//   sleep MS     wait
//   write F TEXT write TEXT and a line feed into the file F
//   exit CODE    end with CODE
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

#include <unistd.h>

int main(int argc, char **argv)
{
    std::setvbuf(stdout, nullptr, _IONBF, 0);
    for (int i = 1; i < argc; ++i) {
        const std::string command = argv[i];
        const char *value = i + 1 < argc ? argv[i + 1] : "";
        if (command == "print") {
            std::printf("%s\n", value);
            ++i;
        } else if (command == "bytes") {
            for (const char *p = value; p[0] && p[1]; p += 2) {
                const char pair[3] = { p[0], p[1], 0 };
                std::putchar(int(std::strtol(pair, nullptr, 16)));
            }
            ++i;
        } else if (command == "args") {
            for (++i; i < argc; ++i)
                std::printf("<%s>\n", argv[i]);
        } else if (command == "cwd") {
            char folder[4096];
            std::printf("%s\n", getcwd(folder, sizeof folder) ? folder : "?");
        } else if (command == "readline") {
            std::string hex;
            int c;
            while ((c = std::getchar()) != EOF) {
                char pair[4];
                std::snprintf(pair, sizeof pair, "%02x ", c);
                hex += pair;
                if (c == '\n')
                    break;
            }
            std::printf("got:%s\n", hex.c_str());
        } else if (command == "write") {
            const char *text = i + 2 < argc ? argv[i + 2] : "";
            if (FILE *file = std::fopen(value, "w")) {
                std::fprintf(file, "%s\n", text);
                std::fclose(file);
            }
            i += 2;
        } else if (command == "sleep") {
            std::this_thread::sleep_for(std::chrono::milliseconds(std::atoi(value)));
            ++i;
        } else if (command == "exit") {
            return std::atoi(value);
        }
    }
    return 0;
}
