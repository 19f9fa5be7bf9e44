// SPDX-License-Identifier: GPL-3.0-or-later
// exec_with_arguments PROGRAM [ARG0 ARG1 ...]
// Replaces itself with PROGRAM, whose argument vector is exactly ARG0 ARG1 ... (empty when
// none are given, as some launchers do). "\xNN" in an argument stands for the byte NN, so
// that arguments that are not valid UTF-8 can be passed.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

std::string decode(const char *text)
{
    std::string bytes;
    for (const char *c = text; *c; ++c) {
        if (c[0] == '\\' && c[1] == 'x' && c[2] && c[3]) {
            const char hex[] = { c[2], c[3], '\0' };
            bytes += char(std::strtol(hex, nullptr, 16));
            c += 3;
        } else {
            bytes += *c;
        }
    }
    return bytes;
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc < 2) {
        std::fputs("usage: exec_with_arguments PROGRAM [ARG0 ARG1 ...]\n", stderr);
        return 2;
    }
    std::vector<std::string> arguments;
    for (int i = 2; i < argc; ++i)
        arguments.push_back(decode(argv[i]));
    std::vector<char *> vector;
    for (std::string &argument : arguments)
        vector.push_back(argument.data());
    vector.push_back(nullptr);
    execve(argv[1], vector.data(), environ);
    std::perror("execve");
    return 127;
}
