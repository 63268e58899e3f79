// SPDX-License-Identifier: MIT
#include "app/window/file_mask.h"

namespace arb {

namespace {

// The set "[...]" that starts at `open`: whether `c` is in it, and where the pattern goes on after
// its "]". A "]" right after "[" or "[!" belongs to the set; a "[" never closed is a plain one.
struct SetMatch {
    bool closed = false;
    bool holds = false;
    qsizetype next = 0;
};
SetMatch MatchSet(QStringView pattern, qsizetype open, QChar c) {
    qsizetype i = open + 1;
    const bool negated = i < pattern.size() && (pattern[i] == u'!' || pattern[i] == u'^');
    if (negated)
        ++i;
    bool found = false;
    for (const qsizetype first = i; i < pattern.size();) {
        if (pattern[i] == u']' && i > first)
            return {true, found != negated, i + 1};
        if (i + 2 < pattern.size() && pattern[i + 1] == u'-' && pattern[i + 2] != u']') {
            found = found || (pattern[i] <= c && c <= pattern[i + 2]);
            i += 3;
        } else {
            found = found || pattern[i] == c;
            ++i;
        }
    }
    return {};
}

// How far the pattern moves when its element at `p` (not a "*") takes `c`; 0 when it does not.
qsizetype Step(QStringView pattern, qsizetype p, QChar c) {
    if (pattern[p] == u'?')
        return 1;
    if (pattern[p] == u'[') {
        const SetMatch set = MatchSet(pattern, p, c);
        if (set.closed)
            return set.holds ? set.next - p : 0;
    }
    return pattern[p] == c ? 1 : 0;
}

// Glob matching that remembers the last "*": on a mismatch that "*" takes one more character.
bool Matches(QStringView pattern, QStringView name) {
    qsizetype p = 0, n = 0, star = -1, starN = 0;
    while (n < name.size()) {
        if (p < pattern.size() && pattern[p] == u'*') {
            star = p++;
            starN = n;
        } else if (const qsizetype step = p < pattern.size() ? Step(pattern, p, name[n]) : 0) {
            p += step;
            ++n;
        } else if (star < 0) {
            return false;
        } else {
            p = star + 1;
            n = ++starN;
        }
    }
    while (p < pattern.size() && pattern[p] == u'*')
        ++p;
    return p == pattern.size();
}

} // namespace

FileMask::FileMask(const QString& masks) {
    for (const QString& one : masks.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const QString trimmed = one.trimmed();
        if (!trimmed.isEmpty())
            patterns_ << (trimmed == QStringLiteral("*.*") ? QStringLiteral("*")
                                                           : trimmed.toCaseFolded());
    }
}

bool FileMask::matches(const QString& name) const {
    const QString folded = name.toCaseFolded();
    for (const QString& pattern : patterns_) {
        if (Matches(pattern, folded))
            return true;
    }
    return false;
}

} // namespace arb
