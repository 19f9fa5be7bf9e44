// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Backend.h"
#include "String.h"

#include <cstdio>
#include <string>
#include <vector>

// Tests that build for every platform the program runs on, without a test framework the
// other platform lacks: each case compares what it saw with what it expected and prints
// what differs; the program's exit status is 1 where any case failed, else 0 (a count of
// failures would wrap to 0 at 256).
class Check
{
public:
    explicit Check(const char *testName)
        : m_testName(testName)
    {
    }

    template <class Seen, class Expected>
    void equal(const std::string &caseName, const Seen &seen, const Expected &expected)
    {
        ++m_cases;
        if (seen == expected)
            return;
        ++m_failures;
        std::printf("FAIL: %s: %s: expected %s, saw %s\n", m_testName, caseName.c_str(),
            shown(expected).c_str(), shown(seen).c_str());
    }

    int result() const
    {
        std::printf("%s: %d cases, %d failed\n", m_testName, m_cases, m_failures);
        std::fflush(stdout);
        return m_failures == 0 ? 0 : 1;
    }

private:
    static std::string shown(const String &text) { return '"' + toUtf8(text) + '"'; }
    static std::string shown(const char16_t *text) { return shown(String(text)); }
    static std::string shown(const std::string &text) { return '"' + text + '"'; }
    static std::string shown(bool value) { return value ? "true" : "false"; }
    static std::string shown(const Backend::Point &point)
    {
        return '(' + std::to_string(point.x) + ", " + std::to_string(point.y) + ')';
    }
    template <class Number> static std::string shown(const Number &value)
    {
        return std::to_string(value);
    }
    template <class Item> static std::string shown(const std::vector<Item> &items)
    {
        std::string all;
        for (const Item &item : items)
            all += (all.empty() ? "" : ", ") + shown(item);
        return '[' + all + ']';
    }

    const char *m_testName;
    int m_cases = 0;
    int m_failures = 0;
};
