// ParseJson, and ParseJson plus a full walk, of (a) a 100-song chart reply and (b) a 2 MB
// document of mixed objects, arrays, escaped strings and numbers, beside the same work in
// RapidJSON's DOM (on the same UTF-16 text, and on its UTF-8 form), nlohmann/json and
// simdjson's DOM (both on the UTF-8 form). Every input is made before timing starts;
// throughput is counted in bytes of the UTF-8 document for every variant. Each parse
// benchmark also reports `heap_MiB`: the heap that one parse of its document holds.
//
// wholeRun: what `json-text` does with a 20 MB document (UTF-8 to UTF-16, parse, compact
// text, back to UTF-8), beside RapidJSON doing the same; each run in a child process of
// its own, which reports its time and the peak of its resident memory above what it
// started with (`peak_MiB`).

#include "platform/codepage/codepage.h"
#include "json/json_avl_iterator.h"
#include "json/json_parser.h"

#include <benchmark/benchmark.h>
#include <malloc.h>
#include <nlohmann/json.hpp>
#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>
#include <simdjson.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <charconv>
#include <chrono>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

using namespace melvanto;

namespace {

// Each char becomes one char16_t code unit with the same value, which gives the right UTF-16 only
// for ASCII text; every caller here passes digits, quotes or ASCII member names.
std::u16string wide(const std::string& ascii) {
    return std::u16string(ascii.begin(), ascii.end());
}

// (a) The reply of the chart endpoint: billboard{...} and song_list[100 songs].
std::u16string chartReply() {
    // The header holds JSON-escaped slashes, numbers written both as quoted strings and bare, and
    // non-ASCII characters written directly rather than as JSON escapes, so the parser meets both
    // kinds of text.
    std::u16string text =
        u"{\"billboard\":{\"billboard_type\":\"2\",\"billboard_no\":\"1723\","
        u"\"update_date\":\"2015-06-24\",\"billboard_songnum\":\"520\",\"havemore\":1,"
        u"\"name\":\"\u70ED\u6B4C\u699C\",\"comment\":\"\u8BE5\u699C\u5355\u662F\u6839\u636E"
        u"\u767E\u5EA6\u97F3\u4E50\u5E73\u53F0\u6B4C\u66F2\u6BCF\u5468\u64AD\u653E\u91CF\","
        u"\"pic_s640\":\"http:\\/\\/c.hiphotos.example\\/ting\\/pic\\/item\\/a.jpg\","
        u"\"pic_s444\":\"http:\\/\\/d.hiphotos.example\\/ting\\/pic\\/item\\/b.jpg\"},"
        u"\"song_list\":[";
    // Fields are derived from i, so each of the 100 songs differs; for example, i = 2 gives the id
    // 877578 + 2 × 37 = 877652, which is used in song_id and in the picture and lyric paths.
    for (int i = 0; i < 100; ++i) {
        const std::u16string n = wide(std::to_string(i));
        const std::u16string id = wide(std::to_string(877578 + i * 37));
        // A comma goes before every element but the first, so the array has no trailing comma.
        if (i) text += u",";
        // bitrate_fee is a string holding escaped quotes (the C++ text gives a JSON backslash and
        // quote), rank_change runs from -2 to 2 (i = 0 gives "-2"), the publish day runs from 10
        // to 28, and file_duration, has_mv and the other bare numbers stay unquoted.
        text +=
            u"{\"artist_id\":\"" + wide(std::to_string(1000 + i)) +
            u"\",\"language\":\"\u56FD\u8BED\",\"pic_big\":\"http:\\/\\/musicdata.example"
            u"\\/music\\/" +
            id + u"\\/" + id +
            u".jpg@s_1,w_150,h_150\",\"pic_small\":"
            u"\"http:\\/\\/musicdata.example\\/music\\/" +
            id + u"\\/" + id +
            u".jpg@s_1,w_90,h_90\",\"country\":\"\u5185\u5730\",\"area\":\"0\","
            u"\"publishtime\":\"2015-06-" +
            wide(std::to_string(10 + i % 19)) + u"\",\"album_no\":\"" + n +
            u"\",\"lrclink\":\"\\/data2\\/lrc\\/" + id + u"\\/" + id +
            u".lrc\",\"copy_type\":\"1\",\"hot\":\"" + wide(std::to_string(250000 - i * 1000)) +
            u"\",\"all_artist_ting_uid\":\"" + wide(std::to_string(2000 + i)) +
            u"\",\"resource_type\":\"0\",\"is_new\":\"" + (i % 3 ? u"0" : u"1") +
            u"\",\"rank_change\":\"" + wide(std::to_string(i % 5 - 2)) + u"\",\"rank\":\"" +
            wide(std::to_string(i + 1)) + u"\",\"all_artist_id\":\"" +
            wide(std::to_string(1000 + i)) +
            u"\",\"style\":\"\u6D41\u884C\",\"del_status\":\"0\",\"relate_status\":\"0\","
            u"\"toneid\":\"0\",\"all_rate\":\"64,128,256,320,flac\",\"file_duration\":" +
            wide(std::to_string(180 + i)) +
            u",\"has_mv_mobile\":0,\"versions\":\"\",\"bitrate_fee\":\"{\\\"0\\\":\\\"0|0\\\","
            u"\\\"1\\\":\\\"0|0\\\"}\",\"song_id\":\"" +
            id + u"\",\"title\":\"\u6B4C\u66F2 " + n + u"\",\"ting_uid\":\"" +
            wide(std::to_string(2000 + i)) + u"\",\"author\":\"\u6B4C\u624B " + n +
            u"\",\"album_id\":\"" + wide(std::to_string(500000 + i)) +
            u"\",\"album_title\":\"\u4E13\u8F91 " + n +
            u"\",\"is_first_publish\":0,\"havehigh\":2,\"charge\":0,\"has_mv\":" +
            (i % 2 ? u"1" : u"0") +
            u",\"learn\":0,\"song_source\":\"web\",\"piao_id\":\"0\","
            u"\"korean_bb_song\":\"0\",\"resource_type_ext\":\"0\",\"mv_provider\":\"0000000000\","
            u"\"artist_name\":\"\u6B4C\u624B " +
            n + u"\"}";
    }
    // error_code comes after song_list, so a reader that stops at the array still has one member
    // left to find.
    text += u"],\"error_code\":22000}";
    return text;
}

// (b) About 2 MB (UTF-8) of mixed objects, arrays, strings with escapes and numbers.
class MixedDocument {
public:
    // The result ends with at least utf8Bytes of UTF-8 once the closing brackets are added, and it
    // can overshoot by up to 200 objects, because the size is checked only between batches. The
    // same seed gives the same text on every call from a fresh instance.
    std::u16string Make(size_t utf8Bytes) {
        std::u16string text = u"{\"generator\":\"bench\",\"items\":[";
        bool first = true;
        // Measured only every 200 objects: converting each time would be quadratic.
        while (WideToUtf8(text).size() < utf8Bytes) {
            for (int k = 0; k < 200; ++k) {
                // The first flag survives across batches, so exactly one comma separates
                // consecutive objects, including the last object of one batch and the first of the
                // next.
                if (!first) text += u',';
                text += object(0);
                first = false;
            }
        }
        // The items array and the outer object close only here, so the loop always extends a
        // still-open array.
        return text + u"]}";
    }

private:
    // Below count, so it fits.
    unsigned pick(unsigned count) { return static_cast<unsigned>(m_random() % count); }

    // Names come from 15 stems with a suffix 0 to 3, so there are 60 possible keys; an object of
    // up to 9 members can therefore repeat a key, and parsers meet duplicate names.
    std::u16string name() {
        static const char* const names[] = {"id",   "name",  "title", "artist", "size",
                                            "rate", "tags",  "score", "links",  "meta",
                                            "when", "count", "ratio", "flag",   "note"};
        return wide(std::string("\"") + names[pick(15)] + std::to_string(pick(4)) + "\"");
    }

    std::u16string string() {
        static const std::u16string_view pieces[] = {
            u"song",        u" ",         u"\\\"",    u"\\\\",         u"\\/",
            u"\\n",         u"\\t",       u"\\u00e9", u"\u4E2D\u6587", u"http://h/a",
            u"Lorem ipsum", u"dolor sit", u"\\u4e2d", u"amet, 42",     u"\u00E9t\u00E9"};
        std::u16string text = u"\"";
        for (unsigned i = 0, n = 1 + pick(6); i < n; ++i)
            text += pieces[pick(15)];
        return text + u"\"";
    }

    // The four forms are equally likely. Case 0 is a signed integer from -1000000 to 999999. Case
    // 1 is a decimal with an unpadded fraction, for example pick(100) = 7 gives "1234.7". Case 2
    // has a six-digit fraction and an exponent from -10 to 9, for example "12.345678e-4". The
    // default is an integer from 0 to 99.
    std::u16string number() {
        switch (pick(4)) {
        case 0:
            return wide(std::to_string(static_cast<int>(pick(2000000)) - 1000000));
        case 1:
            return wide(std::to_string(pick(100000)) + "." + std::to_string(pick(100)));
        case 2:
            return wide(std::to_string(pick(1000)) + "." + std::to_string(100000 + pick(900000)) +
                        "e" + std::to_string(static_cast<int>(pick(20)) - 10));
        default:
            return wide(std::to_string(pick(100)));
        }
    }

    // Below depth 4 there are ten choices, giving 10% bools, 10% null, 30% numbers, 30% strings,
    // 10% arrays and 10% objects. From depth 4 on, only eight choices are drawn, so cases 8 and
    // the default can't occur and no container opens deeper than that, which bounds the recursion.
    std::u16string value(int depth) {
        switch (pick(depth < 4 ? 10 : 8)) {
        case 0:
            return pick(2) ? u"true" : u"false";
        case 1:
            return u"null";
        case 2:
        case 3:
        case 4:
            return number();
        case 5:
        case 6:
        case 7:
            return string();
        case 8:
            return array(depth + 1);
        default:
            return object(depth + 1);
        }
    }

    // pick(8) can be 0, so empty arrays occur.
    std::u16string array(int depth) {
        std::u16string text = u"[";
        for (unsigned i = 0, n = pick(8); i < n; ++i) {
            if (i) text += u',';
            text += value(depth);
        }
        return text + u"]";
    }

    // Objects always have 2 to 9 members, so only arrays can be empty containers.
    std::u16string object(int depth) {
        std::u16string text = u"{";
        for (unsigned i = 0, n = 2 + pick(8); i < n; ++i) {
            if (i) text += u',';
            text += name();
            text += u':';
            text += value(depth);
        }
        return text + u"}";
    }

    // The fixed seed makes the generated documents the same from run to run, so results can be
    // compared.
    std::mt19937 m_random{20240601};
};

// Both encodings hold the same content, so the UTF-16 and UTF-8 parsers read identical JSON;
// throughput always uses utf8Text.size().
struct Document {
    std::u16string wideText;
    std::string utf8Text;
};

const Document& chartDocument() {
    // The static local is built once, on the first call, which every benchmark makes before its
    // timing loop. Later calls return the same object, and paddedText relies on that address.
    static const Document document = [] {
        std::u16string text = chartReply();
        return Document{text, WideToUtf8(text)};
    }();
    return document;
}

const Document& mixedDocument() {
    static const Document document = [] {
        // 2 × 1024 × 1024 = 2097152 bytes of UTF-8 is the lower bound; the generated text is
        // somewhat longer.
        std::u16string text = MixedDocument().Make(2 * 1024 * 1024);
        return Document{text, WideToUtf8(text)};
    }();
    return document;
}

// Argument 0 selects the chart reply; any other value selects the mixed document.
const Document& documentFor(const benchmark::State& state) {
    return state.range(0) == 0 ? chartDocument() : mixedDocument();
}

// Bytes the heap holds now, small blocks and mapped ones alike.
size_t heapInUse() {
    // uordblks counts bytes in use in the malloc arenas and hblkhd counts bytes in mmapped blocks;
    // large allocations go to the second, so both are needed for a 2 MB DOM.
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
}

// Reports the heap that one value made by `parse` holds, as `heap_MiB`.
template <typename Parse> void reportHeldHeap(benchmark::State& state, Parse&& parse) {
    // This runs after the timing loop, so its single parse does not count in the time. The value
    // is kept alive until after the second reading, so the difference is what it holds, plus any
    // parser allocations still held.
    const size_t before = heapInUse();
    auto held = parse();
    const size_t after = heapInUse();
    // held is destroyed when the function returns, after the counter is read.
    benchmark::DoNotOptimize(held);
    state.counters["heap_MiB"] = static_cast<double>(after - before) / (1024.0 * 1024.0);
}

void setThroughput(benchmark::State& state, const Document& document) {
    // Every variant counts the UTF-8 size, even those that parse UTF-16 text, so their
    // bytes-per-second figures compare directly; for example, 1000 iterations of the 2 MiB
    // document report about 2.1 GB.
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(document.utf8Text.size()));
}

// Every member through Lookup by its name, every element through ItemAt, and the
// ValueText of every scalar. Returns a checksum so that nothing is optimised away.
size_t walk(const IJsonValue& top) {
    // The walk uses an explicit stack instead of recursion, and visiting order does not matter
    // because only the sum of scalar text lengths is kept.
    size_t sum = 0;
    std::vector<IJsonValue> pending{top};
    while (!pending.empty()) {
        IJsonValue value = std::move(pending.back());
        pending.pop_back();
        // Each member's value is fetched again through Lookup on its name, rather than taken from
        // the iterator, so the walk pays one name lookup per member, as the other walks do.
        if (const TJsonMemberTable* members = value->ObjectView()) {
            TJsonAvlIterator walker(*members);
            // Next returns null once every member has been visited.
            while (const TJsonMember* entry = walker.Next())
                pending.push_back(value->Lookup(entry->Name()));
        } else if (const TJsonArray* items = value->ArrayView()) {
            for (int32_t i = 0; i < items->ItemCount(); ++i)
                pending.push_back(items->ItemAt(i));
        } else {
            // Objects and arrays add nothing; only scalars add the length of their ValueText,
            // which makes the text of every number and literal.
            sum += value->ValueText().size();
        }
    }
    return sum;
}

void melvantoParse(benchmark::State& state) {
    const Document& document = documentFor(state);
    for (auto _ : state) {
        // value goes out of scope each iteration, so freeing the parsed tree is timed along with
        // parsing.
        IJsonValue value = ParseJson(document.wideText);
        benchmark::DoNotOptimize(value.get());
    }
    setThroughput(state, document);
    // The lambda parses again outside the loop, so the heap counter does not affect the timing.
    reportHeldHeap(state, [&] { return ParseJson(document.wideText); });
}

// This gives no heap counter; the walk's temporary vectors would blur the figure for what the
// parse holds.
void melvantoParseAndWalk(benchmark::State& state) {
    const Document& document = documentFor(state);
    for (auto _ : state) {
        IJsonValue value = ParseJson(document.wideText);
        benchmark::DoNotOptimize(walk(value));
    }
    setThroughput(state, document);
}

// RapidJSON 1.1 reads UTF-16 only from a NUL-terminated text (its counted overload casts
// to bytes), which the std::u16string provides.
using RapidUtf16Document = rapidjson::GenericDocument<rapidjson::UTF16<char16_t>>;

void rapidJsonParseUtf16(benchmark::State& state) {
    const Document& document = documentFor(state);
    for (auto _ : state) {
        RapidUtf16Document dom;
        dom.Parse(document.wideText.c_str());
        // A parse error marks the run as failed rather than letting it report a time for a parse
        // that did not finish.
        if (dom.HasParseError()) state.SkipWithError("RapidJSON could not parse the document");
        // Taking MemberCount keeps the compiler from dropping the parse whose result is otherwise
        // unused.
        benchmark::DoNotOptimize(dom.MemberCount());
    }
    setThroughput(state, document);
    // Returning a unique_ptr keeps the DOM and its allocator alive while heapInUse is read a
    // second time.
    reportHeldHeap(state, [&] {
        auto dom = std::make_unique<RapidUtf16Document>();
        dom->Parse(document.wideText.c_str());
        return dom;
    });
}

void rapidJsonParseUtf8(benchmark::State& state) {
    const Document& document = documentFor(state);
    for (auto _ : state) {
        rapidjson::Document dom;
        // The UTF-8 text goes in through the counted overload, so no terminator is needed.
        dom.Parse(document.utf8Text.data(), document.utf8Text.size());
        if (dom.HasParseError()) state.SkipWithError("RapidJSON could not parse the document");
        benchmark::DoNotOptimize(dom.MemberCount());
    }
    setThroughput(state, document);
    reportHeldHeap(state, [&] {
        auto dom = std::make_unique<rapidjson::Document>();
        dom->Parse(document.utf8Text.data(), document.utf8Text.size());
        return dom;
    });
}

void nlohmannParse(benchmark::State& state) {
    const Document& document = documentFor(state);
    for (auto _ : state) {
        // The DOM is returned by value, and it is destroyed at the end of each iteration inside
        // the timing.
        nlohmann::json dom = nlohmann::json::parse(document.utf8Text);
        benchmark::DoNotOptimize(dom.size());
    }
    setThroughput(state, document);
    reportHeldHeap(state, [&] { return nlohmann::json::parse(document.utf8Text); });
}

// simdjson reads from a padded copy of the text, made once; a parser is made once and
// reused, as its documentation advises.
const simdjson::padded_string& paddedText(const Document& document) {
    // Each padded copy is made once, at the first call, before any timing loop, so the copy is
    // never timed.
    static const simdjson::padded_string chart(chartDocument().utf8Text);
    static const simdjson::padded_string mixed(mixedDocument().utf8Text);
    // Choosing by address works because chartDocument always returns the same static object.
    return &document == &chartDocument() ? chart : mixed;
}

void simdjsonParse(benchmark::State& state) {
    const Document& document = documentFor(state);
    const simdjson::padded_string& text = paddedText(document);
    // One parser serves every iteration, so its internal buffers are allocated once; each element
    // it returns refers into those buffers and is valid only until the next parse.
    simdjson::dom::parser parser;
    for (auto _ : state) {
        simdjson::dom::element top;
        if (parser.parse(text).get(top)) state.SkipWithError("simdjson could not parse");
        benchmark::DoNotOptimize(top.type());
    }
    setThroughput(state, document);
    // A fresh parser is made here so that its buffers count toward heap_MiB. The parser is
    // returned because the parsed document lives inside it.
    reportHeldHeap(state, [&] {
        auto fresh = std::make_unique<simdjson::dom::parser>();
        simdjson::dom::element top;
        if (fresh->parse(text).get(top)) state.SkipWithError("simdjson could not parse");
        return fresh;
    });
}

// The same walk on RapidJSON's UTF-16 DOM: FindMember by name, index every element,
// and make the text of every scalar.
size_t rapidWalk(const RapidUtf16Document::ValueType& top) {
    // pending holds pointers into dom, which stays alive for the whole walk.
    size_t sum = 0;
    std::vector<const RapidUtf16Document::ValueType*> pending{&top};
    while (!pending.empty()) {
        const auto& value = *pending.back();
        pending.pop_back();
        if (value.IsObject()) {
            for (auto member = value.MemberBegin(); member != value.MemberEnd(); ++member)
                pending.push_back(&value.FindMember(member->name)->value);
        } else if (value.IsArray()) {
            for (rapidjson::SizeType i = 0; i < value.Size(); ++i)
                pending.push_back(&value[i]);
        } else {
            // Building a std::u16string for every scalar matches the text that ValueText makes in
            // walk, so both walks do comparable work.
            std::u16string text;
            char digits[32];
            if (value.IsString()) {
                // Using the explicit length keeps strings with an embedded NUL whole.
                text.assign(value.GetString(), value.GetStringLength());
            } else if (value.IsInt64()) {
                auto end = std::to_chars(digits, digits + 32, value.GetInt64()).ptr;
                text.assign(digits, end);
            } else if (value.IsNumber()) {
                auto end = std::to_chars(digits, digits + 32, value.GetDouble(),
                                         std::chars_format::general, 15)
                               .ptr;
                text.assign(digits, end);
            } else {
                // null and true give four code units and false gives five, the same counts the
                // nlohmann and simdjson walks add.
                text = value.IsNull() ? u"null" : (value.IsTrue() ? u"true" : u"false");
            }
            sum += text.size();
        }
    }
    return sum;
}

void rapidJsonParseAndWalkUtf16(benchmark::State& state) {
    const Document& document = documentFor(state);
    for (auto _ : state) {
        RapidUtf16Document dom;
        dom.Parse(document.wideText.c_str());
        benchmark::DoNotOptimize(rapidWalk(dom));
    }
    setThroughput(state, document);
}

// The text of a number as the walks above make it.
std::string numberText(double value) {
    // The format is general with 15 significant digits. For example, 12345678900.0 prints as
    // "12345678900" and 0.1 prints as "0.1"; 32 chars hold any such result.
    char digits[32];
    auto end = std::to_chars(digits, digits + 32, value, std::chars_format::general, 15).ptr;
    return std::string(digits, end);
}

// The same walk on nlohmann/json: find by name, index every element, text of scalars.
size_t nlohmannWalk(const nlohmann::json& top) {
    // The order follows the other walks: look each member up again by its key, index each element,
    // and make text for each scalar.
    size_t sum = 0;
    std::vector<const nlohmann::json*> pending{&top};
    while (!pending.empty()) {
        const nlohmann::json& value = *pending.back();
        pending.pop_back();
        if (value.is_object()) {
            for (auto member = value.begin(); member != value.end(); ++member)
                pending.push_back(&*value.find(member.key()));
        } else if (value.is_array()) {
            for (size_t i = 0; i < value.size(); ++i)
                pending.push_back(&value[i]);
        } else if (value.is_string()) {
            // The string is copied so that each walk pays for one string per scalar.
            sum += std::string(value.get_ref<const std::string&>()).size();
        } else if (value.is_number_integer()) {
            // is_number_integer is true for both signed and unsigned integers, so only
            // floating-point values reach numberText.
            sum += std::to_string(value.get<int64_t>()).size();
        } else if (value.is_number()) {
            sum += numberText(value.get<double>()).size();
        } else {
            // No text is built for literals; only their lengths are added, 4 for null and true and
            // 5 for false.
            sum += value.is_null() ? 4u : (value.get<bool>() ? 4u : 5u);
        }
    }
    return sum;
}

void nlohmannParseAndWalk(benchmark::State& state) {
    const Document& document = documentFor(state);
    for (auto _ : state) {
        nlohmann::json dom = nlohmann::json::parse(document.utf8Text);
        benchmark::DoNotOptimize(nlohmannWalk(dom));
    }
    setThroughput(state, document);
}

// The same walk on simdjson's DOM: look every member up by its key, index every element.
size_t simdjsonWalk(simdjson::dom::element top) {
    // dom::element is a small handle into the parser's buffers, so pushing copies of it does not
    // copy the tree.
    size_t sum = 0;
    std::vector<simdjson::dom::element> pending{top};
    while (!pending.empty()) {
        simdjson::dom::element value = pending.back();
        pending.pop_back();
        switch (value.type()) {
        case simdjson::dom::element_type::OBJECT: {
            simdjson::dom::object object;
            // get returns a non-zero error code on failure, and in that case the object is
            // skipped.
            if (value.get(object)) break;
            for (auto field : object) {
                simdjson::dom::element member;
                // Each member is looked up again by its key, and only found members are pushed.
                if (!object.at_key(field.key).get(member)) pending.push_back(member);
            }
            break;
        }
        case simdjson::dom::element_type::ARRAY: {
            simdjson::dom::array items;
            if (value.get(items)) break;
            for (simdjson::dom::element item : items)
                pending.push_back(item);
            break;
        }
        case simdjson::dom::element_type::STRING:
            // value_unsafe is used only after type() has matched, so the result holds a value
            // rather than an error.
            sum += std::string(value.get_string().value_unsafe()).size();
            break;
        case simdjson::dom::element_type::INT64:
            sum += std::to_string(value.get_int64().value_unsafe()).size();
            break;
        // simdjson keeps integers above the int64 range as UINT64, so this case prints them
        // exactly.
        case simdjson::dom::element_type::UINT64:
            sum += std::to_string(value.get_uint64().value_unsafe()).size();
            break;
        case simdjson::dom::element_type::DOUBLE:
            sum += numberText(value.get_double().value_unsafe()).size();
            break;
        case simdjson::dom::element_type::BOOL:
            sum += value.get_bool().value_unsafe() ? 4u : 5u;
            break;
        case simdjson::dom::element_type::NULL_VALUE:
            sum += 4;
            break;
        }
    }
    return sum;
}

void simdjsonParseAndWalk(benchmark::State& state) {
    const Document& document = documentFor(state);
    const simdjson::padded_string& text = paddedText(document);
    simdjson::dom::parser parser;
    for (auto _ : state) {
        simdjson::dom::element top;
        if (parser.parse(text).get(top)) state.SkipWithError("simdjson could not parse");
        benchmark::DoNotOptimize(simdjsonWalk(top));
    }
    setThroughput(state, document);
}

// (c) About 20 MB of the mixed document, as UTF-8 (what json-text reads).
const std::string& largeDocument() {
    // The 20 MiB text is built once, by the parent, before the timing loop; each forked child
    // inherits it instead of generating it.
    static const std::string text = WideToUtf8(MixedDocument().Make(20 * 1024 * 1024));
    return text;
}

std::string melvantoWholeRun(const std::string& utf8) {
    // This runs the whole pipeline: widen the UTF-8, parse, write compact JSON text, and narrow it
    // back to UTF-8. An empty parse result gives "nil".
    const IJsonValue value = ParseJson(Utf8ToWide(utf8));
    return value ? WideToUtf8(value->JsonText()) : "nil";
}

std::string rapidJsonWholeRun(const std::string& utf8) {
    RapidUtf16Document dom;
    // Parse (as opposed to the in-place variant) copies strings into the DOM's allocator, so the
    // temporary wide string may end with this statement.
    dom.Parse(Utf8ToWide(utf8).c_str());
    rapidjson::GenericStringBuffer<rapidjson::UTF16<char16_t>> buffer;
    // The writer has UTF-16 as both source and target and writes compact text with no indentation,
    // the same shape as JsonText.
    rapidjson::Writer<decltype(buffer), rapidjson::UTF16<char16_t>, rapidjson::UTF16<char16_t>>
        writer(buffer);
    dom.Accept(writer);
    // GetSize counts bytes, so it is divided by sizeof(char16_t) to get the count of code units.
    return WideToUtf8(std::u16string_view(buffer.GetString(), buffer.GetSize() / sizeof(char16_t)));
}

long peakResidentKiB() {
    struct rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    // On Linux, ru_maxrss is the peak resident set size in kilobytes; the child subtracts its
    // starting value, so only its own growth is reported.
    return usage.ru_maxrss;
}

// Argument 0: Melvanto, 1: RapidJSON (UTF-16 DOM). Each iteration runs in a child
// process, so that its peak memory is its own.
void wholeRun(benchmark::State& state) {
    // The document is fetched before the loop, so building it is never in a measured time and
    // every child has it.
    const std::string& text = largeDocument();
    double peakMiB = 0;
    size_t outputBytes = 0;
    for (auto _ : state) {
        int channel[2];
        if (pipe(channel) != 0) state.SkipWithError("pipe failed");
        const pid_t child = fork();
        // This is the child branch. It does one full run, measures the run itself, and sends the
        // results back through the pipe.
        if (child == 0) {
            const long startKiB = peakResidentKiB();
            const auto start = std::chrono::steady_clock::now();
            const std::string out =
                state.range(0) == 0 ? melvantoWholeRun(text) : rapidJsonWholeRun(text);
            // The report holds three doubles: seconds, MiB of peak growth, and output size in
            // bytes.
            const double report[3] = {
                std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(),
                static_cast<double>(peakResidentKiB() - startKiB) / 1024.0,
                static_cast<double>(out.size())};
            const bool sent = write(channel[1], report, sizeof report) == sizeof report;
            // _exit skips static destructors and atexit handlers, so the child doesn't tear down
            // state it shares with the parent. The exit status tells whether the whole report was
            // written.
            _exit(sent ? 0 : 1);
        }
        // The parent closes its write end, so read sees end-of-file instead of blocking if the
        // child dies before writing.
        close(channel[1]);
        double report[3] = {0, 0, 0};
        const bool received = read(channel[0], report, sizeof report) == sizeof report;
        close(channel[0]);
        int status = 0;
        waitpid(child, &status, 0);
        // A short report or a non-zero exit status marks the run as failed; the zeros in report
        // are still passed to the counters below.
        if (!received || status != 0) state.SkipWithError("the child run failed");
        // Only the child's own measured time counts, through UseManualTime; fork, pipe and wait
        // costs stay out.
        state.SetIterationTime(report[0]);
        // The peak is the largest of the iterations, while the output size comes from the last
        // iteration.
        peakMiB = std::max(peakMiB, report[1]);
        outputBytes = static_cast<size_t>(report[2]);
    }
    state.counters["peak_MiB"] = peakMiB;
    state.counters["out_MB"] = static_cast<double>(outputBytes) / 1e6;
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(text.size()));
}

// Argument 0: the chart reply (a); 1: the 2 MB mixed document (b).
BENCHMARK(melvantoParse)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(rapidJsonParseUtf16)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(rapidJsonParseUtf8)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(nlohmannParse)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(simdjsonParse)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(melvantoParseAndWalk)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(rapidJsonParseAndWalkUtf16)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(nlohmannParseAndWalk)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(simdjsonParseAndWalk)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
// There are three fixed iterations because each one runs a 20 MB document in its own child.
// UseManualTime is required for SetIterationTime to be used.
BENCHMARK(wholeRun)->Arg(0)->Arg(1)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
