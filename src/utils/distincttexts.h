#pragma once

// Texts taken once each, in the order they first come: the keys of thousands of measurements are
// gathered in one pass, each found among those taken by its hash, never by a walk along them.

#include <QString>
#include <QStringList>

#include <cstddef>
#include <cstdint>
#include <unordered_set>

namespace tervalis {

class DistinctTexts {
public:
    explicit DistinctTexts(qsizetype expected = 0);

    // Takes a text that is neither empty nor taken yet; true where it took it.
    bool take(const QString& text);
    bool contains(const QString& text) const;
    // What was taken, in the order taken.
    const QStringList& texts() const { return texts_; }

private:
    struct Hash {
        std::size_t operator()(const QString& text) const;
    };
    struct Equal {
        bool operator()(const QString& a, const QString& b) const;
    };
    std::unordered_set<QString, Hash, Equal> taken_;
    QStringList texts_;
};

// How many times two texts were compared in a DistinctTexts over the life of the process, for
// tests that check that a gathering grows with what it gathers.
std::uint64_t distinct_text_comparisons();

}  // namespace tervalis
