#pragma once
// Catchable errors with readable text. Game code catches these around guarded
// steps and reports "prefix + what()" as an error event, so the texts matter.
#include <stdexcept>
#include <string>
#include <vector>

namespace engine {

// A handle to a destroyed or never-set object was dereferenced.
class NullReferenceException : public std::runtime_error {
public:
    explicit NullReferenceException(const std::string& what) : std::runtime_error(what) {}
};

// A checked index was outside its container.
class IndexOutOfRangeException : public std::out_of_range {
public:
    explicit IndexOutOfRangeException(const std::string& what) : std::out_of_range(what) {}
};

// Text that should hold a number does not.
class FormatException : public std::invalid_argument {
public:
    explicit FormatException(const std::string& what) : std::invalid_argument(what) {}
};

// Checked element access for the arrays game code indexes with stored values.
template <class Vec>
auto& At(Vec& v, long long index) {
    if (index < 0 || static_cast<unsigned long long>(index) >= v.size())
        throw IndexOutOfRangeException("Index was outside the bounds of the array. (index " +
                                       std::to_string(index) + ", length " + std::to_string(v.size()) + ")");
    return v[static_cast<size_t>(index)];
}

// True when index addresses an element of v.
template <class Vec>
bool InRange(const Vec& v, long long index) {
    return index >= 0 && static_cast<unsigned long long>(index) < v.size();
}

// Parses a whole decimal int (optional sign, surrounding spaces allowed); throws FormatException on junk.
int ParseInt(const std::string& text);

// "True"/"False", as the game's log lines print booleans.
inline const char* BoolText(bool b) { return b ? "True" : "False"; }

}  // namespace engine
