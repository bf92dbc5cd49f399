/*
 * Pins down the exact bytes SXmlSerialize writes into its fixed-capacity buffer, and the state it
 * is left in when a call fails. Most behaviour is covered by a table whose entries each drive a
 * new writer; the result, the document, the bytes after it and the nesting depth are then checked.
 * A failed call is expected to drop the whole document, not just its own part. Separate tests
 * cover the depth limit, Erase and the static Base64 encoder.
 */
#include "runtime/zor_xmlserialize.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>

namespace {

// Takes the length from GetUsed rather than from a terminator, so a stray zero byte inside the
// document would show in a comparison.
std::string Doc(const SXmlSerialize& w) {
    return std::string(w.GetBuffer(), w.GetUsed());
}

// Nothing but zeroes past the document.
bool ZeroTail(const SXmlSerialize& w) {
    // A document that fills the buffer exactly leaves nothing to scan, and the check passes.
    for (uint32_t i = w.GetUsed(); i < w.GetCapacity(); ++i)
        if (w.GetBuffer()[i] != 0) return false;
    return true;
}

// One run of the writer: write makes the calls on a writer of the given capacity and chains them
// with &&, so the first failure ends the run.
struct WriteCase {
    const char* what;
    uint32_t capacity;
    std::function<bool(SXmlSerialize&)> write;  // true when every call succeeded
    bool ok;
    std::string expected;  // the document; empty whenever a call failed
};

// Several capacities sit right at a limit. Plain text and tags may use the last byte, but a Base64
// block or converted text needs one byte beyond its encoding: <b> and YWJj take 7 bytes, so
// capacity 7 fails and 8 succeeds.
TEST(XmlSerialize, DocumentsByteExact) {
    const WriteCase cases[] = {
        {"text fills the buffer exactly", 14,
         [](SXmlSerialize& w) { return w.AddElement("a") && w.SetText("1234567") && w.EndElement(); }, true,
         "<a>1234567</a>"},
        {"end tag one byte short", 13,
         [](SXmlSerialize& w) {
             // The start tag and text use 3 + 7 = 10 of the 13 bytes, which leaves 3 for an end
             // tag of 4.
             bool head = w.AddElement("a") && w.SetText("1234567") && w.GetUsed() == 10;
             return head && w.EndElement();
         },
         false, ""},
        {"attribute, no content", 256,
         [](SXmlSerialize& w) { return w.AddElement("a") && w.SetAttribute("k", "v") && w.EndElement(); },
         true, "<a k=\"v\"></a>"},
        {"nothing is escaped", 256,
         [](SXmlSerialize& w) {
             // Markup characters are copied as given, so a caller that needs them escaped must do
             // so beforehand.
             return w.AddElement("t") && w.SetAttribute("q", "a&b") && w.SetText("x<y>&\"z") &&
                    w.EndElement();
         },
         true, "<t q=\"a&b\">x<y>&\"z</t>"},
        {"nested elements and a notification shape", 1 << 20,
         [](SXmlSerialize& w) {
             return w.AddElement("SvrMsg") && w.SetAttribute("EvtID", int32_t{1004}) &&
                    w.SetAttribute("Level", int32_t{1}) && w.AddElement("Msg1") && w.SetText("4321") &&
                    w.EndElement() && w.AddElement("Msg2") && w.SetText("") && w.EndElement() &&
                    w.AddElement("Msg3") && w.EndElement() && w.EndElement();
         },
         true, "<SvrMsg EvtID=\"1004\" Level=\"1\"><Msg1>4321</Msg1><Msg2></Msg2><Msg3></Msg3></SvrMsg>"},
        {"numbers at their limits", 512,
         [](SXmlSerialize& w) {
             // The typed values select the signed and unsigned overloads of both widths. Repeated
             // SetText calls append without a separator, so -7, 7, -8 and 8 read as -77-88.
             return w.AddElement("n") && w.SetAttribute("a", INT32_MIN) && w.SetAttribute("b", UINT32_MAX) &&
                    w.SetAttribute("c", INT64_MIN) && w.SetAttribute("d", UINT64_MAX) &&
                    w.SetText(int32_t{-7}) && w.SetText(uint32_t{7}) && w.SetText(int64_t{-8}) &&
                    w.SetText(uint64_t{8}) && w.EndElement();
         },
         true,
         "<n a=\"-2147483648\" b=\"4294967295\" c=\"-9223372036854775808\" d=\"18446744073709551615\">"
         "-77-88</n>"},
        {"byte blocks as Base64", 256,
         [](SXmlSerialize& w) {
             // The single byte 0xff splits into the six-bit values 63 and 48, giving / and w, and
             // two padding signs complete the group of four.
             const uint8_t ff = 255;
             return w.AddElement("P0") && w.SetText("abc", uint32_t{3}) && w.EndElement() &&
                    w.AddElement("P1") && w.SetText(&ff, 1) && w.EndElement();
         },
         true, "<P0>YWJj</P0><P1>/w==</P1>"},
        {"end tag name stops at the blank before the attributes", 256,
         [](SXmlSerialize& w) {
             // outer is closed after its child, so its end tag must find the right name again and
             // leave out the attribute.
             return w.AddElement("outer") && w.SetAttribute("x", "1") && w.AddElement("in") &&
                    w.EndElement() && w.EndElement();
         },
         true, "<outer x=\"1\"><in></in></outer>"},
        {"end tag with no open element", 256,
         [](SXmlSerialize& w) { return w.AddElement("a") && w.EndElement() && w.EndElement(); }, false, ""},
        {"Base64 block needs its encoding and one byte free", 7,
         [](SXmlSerialize& w) { return w.AddElement("b") && w.SetText("abc", uint32_t{3}); }, false, ""},
        {"Base64 block that just fits", 8,
         [](SXmlSerialize& w) { return w.AddElement("b") && w.SetText("abc", uint32_t{3}); }, true,
         "<b>YWJj"},
        {"text converted to UTF-8", 256,
         [](SXmlSerialize& w) {
             // The one byte 0xe9 becomes the two bytes 0xc3 0xa9, so converted text can need more
             // room than its source.
             return w.AddElement("u") && w.SetText("caf\xe9", "iso-8859-1") && w.EndElement();
         },
         true, "<u>caf\xc3\xa9</u>"},
        {"unknown character set", 256,
         [](SXmlSerialize& w) { return w.AddElement("u") && w.SetText("x", "no-such-charset"); }, false, ""},
        {"converted text needs one byte free", 5,
         [](SXmlSerialize& w) { return w.AddElement("u") && w.SetText("\xe9", "iso-8859-1"); }, false, ""},
        {"attribute value too long", 8,
         [](SXmlSerialize& w) { return w.AddElement("a") && w.SetAttribute("k", "vv"); }, false, ""},
        {"missing text", 256, [](SXmlSerialize& w) { return w.AddElement("a") && w.SetText(nullptr); }, false,
         ""},
    };
    for (const WriteCase& c : cases) {
        SXmlSerialize w(c.capacity);
        EXPECT_EQ(w.GetCapacity(), c.capacity) << c.what;
        EXPECT_EQ(c.write(w), c.ok) << c.what;
        EXPECT_EQ(Doc(w), c.expected) << c.what;
        // After a failure GetUsed is 0, so this covers the whole buffer: the bytes written before
        // the failing call must be cleared too.
        EXPECT_TRUE(ZeroTail(w)) << c.what;
        if (!c.ok) {
            EXPECT_EQ(w.GetDepth(), 0u) << c.what;
        }
    }
}

TEST(XmlSerialize, NestingStopsAtOneHundred) {
    SXmlSerialize w(4096);
    // A hundred start tags take only 300 of the 4096 bytes, so the next failure comes from the
    // depth and not from lack of room.
    for (uint32_t i = 0; i < SXmlSerialize::kMaxDepth; ++i) ASSERT_TRUE(w.AddElement("e")) << i;
    EXPECT_EQ(w.GetDepth(), 100u);
    EXPECT_FALSE(w.AddElement("e"));
    EXPECT_EQ(w.GetUsed(), 0u);
    EXPECT_EQ(w.GetDepth(), 0u);
    // The writer starts over after the failure.
    EXPECT_TRUE(w.AddElement("a") && w.EndElement());
    EXPECT_EQ(Doc(w), "<a></a>");
}

TEST(XmlSerialize, EraseStartsANewDocument) {
    SXmlSerialize w;
    EXPECT_EQ(w.GetCapacity(), 256u);
    // The element is left open and its 28 bytes are longer than the next document, so an
    // incomplete Erase would leave traces.
    ASSERT_TRUE(w.AddElement("long-element-name") && w.SetText("some text"));
    w.Erase();
    EXPECT_EQ(w.GetUsed(), 0u);
    EXPECT_TRUE(ZeroTail(w));
    ASSERT_TRUE(w.AddElement("b") && w.EndElement());
    EXPECT_EQ(Doc(w), "<b></b>");
}

TEST(XmlSerialize, Base64Encode) {
    const struct {
        std::string in;
        const char* out;
    } cases[] = {
        {"", ""},
        {"f", "Zg=="},
        {"fo", "Zm8="},
        {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="},
        {"fooba", "Zm9vYmE="},
        {"foobar", "Zm9vYmFy"},
        {std::string("\x00\xff\xfe", 3), "AP/+"},
        {"\xfb\xff", "+/8="},
    };
    for (const auto& c : cases) {
        char out[32];
        // Each started group of three bytes gives four characters, plus one for the terminator: 4
        // input bytes need 2 * 4 + 1 = 9.
        uint32_t need = static_cast<uint32_t>((c.in.size() + 2) / 3 * 4 + 1);
        uint32_t len = need - 1;
        EXPECT_FALSE(SXmlSerialize::Base64Encode(c.in.data(), static_cast<uint32_t>(c.in.size()), out, len))
            << c.out;
        // len carries the room in and the length without the terminator out, so it is set anew for
        // each call.
        len = need;
        ASSERT_TRUE(SXmlSerialize::Base64Encode(c.in.data(), static_cast<uint32_t>(c.in.size()), out, len))
            << c.out;
        EXPECT_EQ(len, need - 1);
        EXPECT_STREQ(out, c.out);
    }
    char out[8];
    // One input byte needs five bytes of output, so room is not what fails the first call.
    uint32_t len = sizeof(out);
    EXPECT_FALSE(SXmlSerialize::Base64Encode(nullptr, 1, out, len));
    EXPECT_FALSE(SXmlSerialize::Base64Encode("a", 1, nullptr, len));
}

}  // namespace
