#pragma once

#include <map>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "seam/platform.h"
#include "seam/scan_codes.h"

namespace quarlow {

// Keys written as text: plain characters type themselves; a name in angle brackets is one
// key: <Left>, <Right>, <Home>, <End>, <Up>, <Down>, <Ins>, <Del>, <PgUp>, <PgDn>, <F1>,
// <CtrlLeft>, <CtrlRight>, <CtrlEnd>, <CtrlHome>, <CtrlPgDn>, <AltX>, <Bs>, <Tab>, <Esc>,
// <Enter>, <Unknown> (an extended key without a meaning), <Uncodable> (a character beyond the
// 8-bit codes), and <^X> for Ctrl with key X.
inline std::vector<KeyEntry> keysOf(std::string_view text) {
    static const std::map<std::string, KeyEntry, std::less<>> named = {
        {"Left", {0, scan::left}},
        {"Right", {0, scan::right}},
        {"Home", {0, scan::home}},
        {"End", {0, scan::end}},
        {"Up", {0, scan::up}},
        {"Down", {0, scan::down}},
        {"Ins", {0, scan::insert}},
        {"Del", {0, scan::del}},
        {"PgUp", {0, scan::pageUp}},
        {"PgDn", {0, scan::pageDown}},
        {"F1", {0, scan::f1}},
        {"CtrlLeft", {0, scan::ctrlLeft}},
        {"CtrlRight", {0, scan::ctrlRight}},
        {"CtrlEnd", {0, scan::ctrlEnd}},
        {"CtrlHome", {0, scan::ctrlHome}},
        {"CtrlPgDn", {0, scan::ctrlPageDown}},
        {"AltX", {0, scan::altLetter('X')}},
        {"Unknown", {0, 1}},
        {"Uncodable", {0, scan::uncodable}},
        {"Bs", {8, 14}},
        {"Tab", {9, 15}},
        {"Esc", {27, 1}},
        {"Enter", {13, 28}},
    };
    std::vector<KeyEntry> keys;
    while (!text.empty()) {
        if (text[0] != '<' || text.size() == 1) {
            keys.push_back({static_cast<std::uint8_t>(text[0]), 0});
            text.remove_prefix(1);
            continue;
        }
        std::size_t close = text.find('>', 2);
        std::string_view name = text.substr(1, close - 1);
        text.remove_prefix(close + 1);
        if (name.size() == 2 && name[0] == '^') {
            keys.push_back({static_cast<std::uint8_t>(name[1] - '@'), 0});
        } else if (auto found = named.find(name); found != named.end()) {
            keys.push_back(found->second);
        } else {
            throw std::invalid_argument("unknown key name " + std::string(name));
        }
    }
    return keys;
}

}  // namespace quarlow
