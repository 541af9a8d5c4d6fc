/*
 * Turns one well-formed input into a list of damaged copies, each paired with a name that says
 * what was done to it. For JSON, the text is parsed once, and each mutant edits its own copy of
 * that tree and writes it out again, or damages the raw text directly. Tree edits pick their
 * target by collecting the JSON Pointers of suitable values and drawing one. Damage the library
 * could not hold in a value or write out is put into the text after the dump. All choices come
 * from one generator state, so a mutant depends on the seed and on every draw made before it.
 */
#include "Mutator.h"

#include <array>
#include <functional>

namespace fuzzcorpus {

namespace {

using nlohmann::json;

// Escapes a key for use as one JSON Pointer token: "a/b~" becomes "a~1b~0". Going character by
// character matters, because replacing slashes first and tildes afterwards would escape the tilde
// of "~1" again.
std::string escapeToken(const std::string& i_Key) {
    std::string out;
    for (char c : i_Key) {
        if (c == '~')
            out += "~0";
        else if (c == '/')
            out += "~1";
        else
            out += c;
    }
    return out;
}

// Walks the tree parent first and appends the pointer of each value the predicate accepts, so the
// root, if accepted, is at index 0 as an empty string. For {"a": [1, 2]}, anyNumber yields "/a/0"
// and "/a/1", while anyValue yields "", "/a", "/a/0" and "/a/1".
void collect(const json& i_Value, const std::string& i_Pointer, bool (*i_Wanted)(const json&),
             std::vector<std::string>& o_Pointers) {
    if (i_Wanted(i_Value)) o_Pointers.push_back(i_Pointer);
    if (i_Value.is_object())
        for (const auto& [key, member] : i_Value.items())
            collect(member, i_Pointer + "/" + escapeToken(key), i_Wanted, o_Pointers);
    if (i_Value.is_array())
        for (std::size_t i = 0; i < i_Value.size(); ++i)
            collect(i_Value[i], i_Pointer + "/" + std::to_string(i), i_Wanted, o_Pointers);
}

bool anyValue(const json&) {
    return true;
}
bool anyNumber(const json& v) {
    return v.is_number();
}
// Empty objects are left out because the duplicate-key damage needs a member to copy.
bool anyObject(const json& v) {
    return v.is_object() && !v.empty();
}
// Empty arrays are left out because the long-array damage repeats an element already there.
bool anyArray(const json& v) {
    return v.is_array() && !v.empty();
}
// Answers just as anyValue does. pickPointer compares against this function's address to know that
// the root must be dropped, so it has to stay a function of its own.
bool anyMember(const json&) {
    return true;
} // filtered by the caller: not the root

// The result refers into i_Doc, so assigning through it edits the document. The pointer must come
// from this same document: on a mutable value, the library's operator[] adds missing object
// members instead of failing.
json& at(json& i_Doc, const std::string& i_Pointer) {
    return i_Pointer.empty() ? i_Doc : i_Doc[json::json_pointer(i_Pointer)];
}

// For mutant names only. As a real JSON Pointer, "/" means a member whose key is empty, so this
// result must not be passed to at().
std::string where(const std::string& i_Pointer) {
    return i_Pointer.empty() ? "/" : i_Pointer;
}

// Replaces the first occurrence of `i_Marker` (a string value that appears nowhere else).
std::string replaceMarker(std::string i_Text, const std::string& i_Marker, const std::string& i_With) {
    // The marker carries its own quotes, so the whole string token goes and i_With lands as bare
    // text: "x": "marker" can become "x": 1e400. Without a match the text comes back unchanged.
    const std::size_t at = i_Text.find(i_Marker);
    if (at != std::string::npos) i_Text.replace(at, i_Marker.size(), i_With);
    return i_Text;
}

// The quotes belong to the value: parsing it gives a JSON string, and dumping that string gives
// back exactly these characters, since none of them needs escaping. That is what lets
// replaceMarker find it.
const std::string kMarker = "\"@@glidepath-mutant@@\"";

} // namespace

// Each call adds a fixed step to the state, wrapping at 64 bits, and scrambles a copy of it. One
// more, one fewer or a reordered draw anywhere therefore changes all the mutants that follow under
// the same seed.
std::uint64_t Mutator::next() {
    // splitmix64
    std::uint64_t z = (m_State += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

// Gives a value in [0, i_Bound). A bound of 0 gives 0 without drawing, which avoids a division by
// zero and leaves the state as it was.
std::size_t Mutator::below(std::size_t i_Bound) {
    return i_Bound == 0 ? 0 : static_cast<std::size_t>(next() % i_Bound);
}

// An empty result means either that the root was picked or that nothing matched. Most callers then
// damage the whole document; with anyMember it can only mean there is nothing to pick, because the
// root has been removed.
std::string Mutator::pickPointer(const json& i_Doc, bool (*i_Wanted)(const json&)) {
    std::vector<std::string> pointers;
    collect(i_Doc, "", i_Wanted, pointers);
    if (i_Wanted == anyMember && !pointers.empty()) pointers.erase(pointers.begin());
    if (pointers.empty()) return "";
    return pointers[below(pointers.size())];
}

// Edits a copy, so i_Doc serves every mutant undamaged. A kind that finds no suitable target
// breaks out of the switch and becomes a truncation, which always returns, so the recursion is one
// level deep.
Mutant Mutator::mutateJsonOnce(const std::string& i_Text, const json& i_Doc, int i_Kind) {
    json doc = i_Doc;
    switch (i_Kind) {
    case 0: { // truncation
        // The cut is below the length, so a non-empty text loses at least its last byte. If that
        // is just trailing white space, the mutant is still valid JSON.
        std::size_t cut = below(i_Text.size());
        return {"truncated at byte " + std::to_string(cut), i_Text.substr(0, cut)};
    }
    case 1: { // wrong type
        static const std::array<json, 8> others = {json("text"),   json(true),           json(nullptr),
                                                   json(7),        json(-2.5),           json::array(),
                                                   json::object(), json::array({1, "x"})};
        std::string pointer = pickPointer(doc, anyValue);
        json& value = at(doc, pointer);
        json replacement = others[below(others.size())];
        // The redraws are bounded, so a run of matches can leave the type as it was. The library
        // counts integers and floats as different types, so -2.5 may replace a 3.
        for (int tries = 0; tries < 8 && replacement.type() == value.type(); ++tries)
            replacement = others[below(others.size())];
        value = replacement;
        return {"wrong type " + replacement.dump() + " at " + where(pointer), doc.dump(2)};
    }
    case 2: { // huge numbers, as values and as text no double holds
        // Several entries sit on either side of a limit: 3e38 fits a float and 3.5e38 does not,
        // 2147483647 is the largest 32-bit signed integer and 2147483648 is one more.
        static const std::array<const char*, 14> huge = {"1e300",
                                                         "-1e300",
                                                         "3.5e38",
                                                         "-3.5e38",
                                                         "2147483648",
                                                         "-2147483649",
                                                         "2147483647",
                                                         "3e38",
                                                         "9223372036854775807",
                                                         "18446744073709551615",
                                                         "1e-320",
                                                         "1e400",
                                                         "-1e400",
                                                         "123456789012345678901234567890"};
        std::string pointer = pickPointer(doc, below(3) == 0 ? anyValue : anyNumber);
        const char* number = huge[below(huge.size())];
        // A marker is needed because a json value stores its numbers as 64-bit integers or
        // doubles: 1e400 could not be kept in the tree and dumped again as written.
        at(doc, pointer) = json::parse(kMarker);
        return {std::string("huge number ") + number + " at " + where(pointer),
                replaceMarker(doc.dump(2), kMarker, number)};
    }
    case 3: { // NaN and infinity, as the bare words some writers emit and as strings
        // The bare words are not JSON and stop at the parser, while the quoted ones parse as
        // strings and reach the loader's own type checks.
        static const std::array<const char*, 6> words = {"NaN", "Infinity", "-Infinity",
                                                         "nan", "\"NaN\"",  "\"Infinity\""};
        std::string pointer = pickPointer(doc, below(3) == 0 ? anyValue : anyNumber);
        const char* word = words[below(words.size())];
        at(doc, pointer) = json::parse(kMarker);
        return {std::string("non-finite ") + word + " at " + where(pointer),
                replaceMarker(doc.dump(2), kMarker, word)};
    }
    case 4: { // deep nesting
        std::size_t depth = 20 + below(200);
        std::string pointer = pickPointer(doc, anyValue);
        json& value = at(doc, pointer);
        bool arrays = below(2) == 0;
        // Each pass wraps the value built so far: a 5 becomes [5], then [[5]], or {"a": 5}, then
        // {"a": {"a": 5}}. The depth runs from 20 to 219.
        for (std::size_t i = 0; i < depth; ++i)
            value = arrays ? json::array({value}) : json{{"a", value}};
        // Dumped without indentation, which would otherwise grow with every level.
        return {"nested " + std::to_string(depth) + " deep at " + where(pointer), doc.dump()};
    }
    case 5: { // invalid UTF-8 in a string or a key
        static const std::array<const char*, 6> bad = {
            "\xff", "\xc3\x28", "\xed\xa0\x80", "\xc0\xaf", "\xf8\x88\x80\x80\x80", "\xe2\x82"};
        // The bytes go into the dumped text, not the tree, because the library's dump throws by
        // default on a string that is not valid UTF-8.
        std::string text = doc.dump(2);
        std::vector<std::size_t> quotes;
        for (std::size_t i = 0; i < text.size(); ++i)
            if (text[i] == '"' && (i == 0 || text[i - 1] != '\\')) quotes.push_back(i);
        if (quotes.empty()) return {"invalid UTF-8 at the start", std::string(bad[0]) + text};
        // The position just after a quote: an opening quote puts the bytes at the start of a key
        // or string, a closing one puts them behind it.
        std::size_t at = quotes[below(quotes.size())] + 1;
        text.insert(at, bad[below(bad.size())]);
        return {"invalid UTF-8 at byte " + std::to_string(at), text};
    }
    case 6: { // a key given twice
        std::string pointer = pickPointer(doc, anyObject);
        json& object = at(doc, pointer);
        if (!object.is_object() || object.empty()) break;
        auto member = object.begin();
        std::advance(member, static_cast<std::ptrdiff_t>(below(object.size())));
        const std::string key = member.key();
        json copy = below(2) == 0 ? *member : json("twice");
        // A tree cannot hold two equal keys, so the copy gets a placeholder key that is renamed in
        // the text. Keys are dumped in sorted order and '@' sorts before letters, so for a key
        // starting with a letter the copy comes before the original.
        object["@@glidepath-duplicate@@"] = copy;
        return {"duplicate key " + key + " in " + where(pointer),
                replaceMarker(doc.dump(2), "\"@@glidepath-duplicate@@\"", json(key).dump())};
    }
    case 7: { // a missing or unknown key, or an emptied container
        std::string pointer = pickPointer(doc, anyMember);
        if (pointer.empty()) break;
        std::size_t choice = below(3);
        if (choice == 0) {
            json::json_pointer p(pointer);
            json& parent = doc[p.parent_pointer()];
            // Objects erase by key and arrays by index, so an array's last pointer token has to be
            // turned into a number first.
            if (parent.is_object())
                parent.erase(p.back());
            else
                parent.erase(static_cast<std::size_t>(std::stoul(p.back())));
            return {"removed " + pointer, doc.dump(2)};
        }
        json& value = at(doc, pointer);
        if (choice == 1 && value.is_object()) {
            value["Unknwon"] = 1;
            return {"unknown key in " + pointer, doc.dump(2)};
        }
        // Also reached when an unknown key was drawn for a value that is not an object.
        value = value.is_array() ? json::array() : value.is_object() ? json::object() : json(0);
        return {"emptied or zeroed " + pointer, doc.dump(2)};
    }
    case 8: { // a very long array: counts and lists the loaders walk
        std::string pointer = pickPointer(doc, anyArray);
        json& array = at(doc, pointer);
        if (!array.is_array() || array.empty()) break;
        // Copied out first, since push_back may move the array's storage while it grows.
        json element = array[below(array.size())];
        std::size_t copies = 500 + below(1500);
        for (std::size_t i = 0; i < copies; ++i)
            array.push_back(element);
        return {"array of " + std::to_string(array.size()) + " at " + where(pointer), doc.dump()};
    }
    case 9: { // negative and zero numbers, where sizes and counts are meant
        static const std::array<const char*, 5> small = {"0", "-1", "-0.0", "1e-30", "-2147483648"};
        std::string pointer = pickPointer(doc, anyNumber);
        const char* number = small[below(small.size())];
        at(doc, pointer) = json::parse(kMarker);
        return {std::string("number ") + number + " at " + where(pointer),
                replaceMarker(doc.dump(2), kMarker, number)};
    }
    default: { // a stray byte
        std::string text = i_Text;
        if (text.empty()) return {"empty", text};
        std::size_t at = below(text.size());
        text[at] = static_cast<char>(next() & 0xFF);
        return {"byte " + std::to_string(at) + " changed", text};
    }
    }
    return mutateJsonOnce(i_Text, i_Doc, 0);
}

// Expects valid JSON, as parse throws otherwise. The kinds take turns through i % 11, with 10
// reaching the default case, so 22 mutants try each kind twice.
std::vector<Mutant> Mutator::mutateJson(const std::string& i_Text, int i_Count) {
    const json doc = json::parse(i_Text);
    std::vector<Mutant> out;
    for (int i = 0; i < i_Count; ++i)
        out.push_back(mutateJsonOnce(i_Text, doc, i % 11));
    return out;
}

// Expects at least one byte, since several kinds overwrite the byte at a drawn position.
std::vector<Mutant> Mutator::mutateBytes(const std::string& i_Bytes, int i_Count) {
    std::vector<Mutant> out;
    for (int i = 0; i < i_Count; ++i) {
        std::string bytes = i_Bytes;
        std::string name;
        switch (i % 6) {
        case 0: {
            std::size_t cut = below(bytes.size());
            bytes.resize(cut);
            name = "truncated at byte " + std::to_string(cut);
            break;
        }
        case 1: {
            int flips = 1 + static_cast<int>(below(8));
            // The same bit may be drawn twice, which restores it. In C++17 and later the right
            // side of ^= is evaluated first, so the bit is drawn before the byte whatever the
            // compiler.
            for (int k = 0; k < flips; ++k)
                bytes[below(bytes.size())] ^= static_cast<char>(1u << below(8));
            name = std::to_string(flips) + " bits flipped";
            break;
        }
        case 2: { // the first bytes carry the headers of both formats
            std::size_t at = below(std::min<std::size_t>(bytes.size(), 128));
            bytes[at] = static_cast<char>(next() & 0xFF);
            name = "header byte " + std::to_string(at) + " changed";
            break;
        }
        case 3: {
            std::size_t at = below(bytes.size());
            // Between 16 and 1039 bytes, clipped at the end of the file: starting at byte 990 of
            // 1000, at most 10 are zeroed.
            std::size_t length = std::min<std::size_t>(bytes.size() - at, 16 + below(1024));
            std::fill(bytes.begin() + static_cast<std::ptrdiff_t>(at),
                      bytes.begin() + static_cast<std::ptrdiff_t>(at + length), '\0');
            name = std::to_string(length) + " bytes zeroed at " + std::to_string(at);
            break;
        }
        case 4: { // a 32-bit big-endian field (MP4 box sizes, SQLite page numbers and counts)
            static const std::array<std::uint32_t, 6> values = {0u,          1u,          7u,
                                                                0x7FFFFFFFu, 0x80000000u, 0xFFFFFFFFu};
            // Stops the start early enough for four bytes to fit: with 10 bytes it is 0 to 6. A
            // shorter file starts at 0 and the loop below ends at its last byte.
            std::size_t at = below(bytes.size() >= 4 ? bytes.size() - 3 : 1);
            std::uint32_t value = values[below(values.size())];
            for (int k = 0; k < 4 && at + static_cast<std::size_t>(k) < bytes.size(); ++k)
                bytes[at + static_cast<std::size_t>(k)] = static_cast<char>((value >> (24 - 8 * k)) & 0xFF);
            name = "field at " + std::to_string(at) + " set to " + std::to_string(value);
            break;
        }
        default: {
            std::size_t length = 1 + below(4096);
            for (std::size_t k = 0; k < length; ++k)
                bytes.push_back(static_cast<char>(next() & 0xFF));
            name = std::to_string(length) + " bytes appended";
            break;
        }
        }
        out.push_back({name, std::move(bytes)});
    }
    return out;
}

} // namespace fuzzcorpus
