/*
 * Plays the mail steps of a bot and reads the server's answers back out of the messages it has
 * received. Waiting goes by counts: the number of answers is taken before a step, and the wait
 * ends when it has grown. FindMail opens the window, asks for a page and searches what ListedMails
 * decodes from it.
 */
#include "zor_botmail.h"

#include "runtime/zor_bytecodec.h"

namespace e2e {

namespace {

// The string ids of the mail results "sent" and "too quick".
constexpr uint32_t kStrMailSent = 27;
constexpr uint32_t kStrMailTooFast = 25;

}  // namespace

std::vector<mailproto::SMailBasicDesc> ListedMails(const bot::SBot& b) {
    std::vector<mailproto::SMailBasicDesc> out;
    const auto lists = Bodies(b, mailproto::kFamily, mailproto::kMsgList);
    if (lists.empty()) return out;
    SByteReader in(lists.back().data(), lists.back().size());
    // Passes the family and sub bytes that Bodies matched on, and one byte more, to stand at the
    // row count.
    in.Skip(3);
    const int16_t rows = in.I16();
    in.U16();
    for (int16_t i = 0; i < rows; ++i) {
        mailproto::SMailBasicDesc d;
        // A row that cannot be read ends the page; the rows before it are still returned.
        if (!d.Read(in)) break;
        out.push_back(d);
    }
    return out;
}

bool MailAnswered(SPlayers& players, bot::SBot& b, const std::string& step, uint8_t sub) {
    const size_t before = Bodies(b, mailproto::kFamily, sub).size();
    return players.Spaced(
        b, step, [&] { return Bodies(b, mailproto::kFamily, sub).size() > before; },
        [&] { return CountSysId(b, kStrMailTooFast); });
}

mailproto::SMailBasicDesc FindMail(SPlayers& players, bot::SBot& b, const std::string& sender, int32_t money,
                                   int32_t price) {
    const size_t opened = CallsOf(b, "OpenMail").size();
    mailproto::SMailBasicDesc none;
    if (!players.Run(b, "mail open") ||
        !players.Until([&] { return CallsOf(b, "OpenMail").size() > opened; }) ||
        !MailAnswered(players, b, "mail list 0", mailproto::kMsgList))
        return none;
    for (const mailproto::SMailBasicDesc& d : ListedMails(b))
        if (d.sender == sender && d.money == money && d.price == price) return d;
    return none;
}

bool MailSent(SPlayers& players, bot::SBot& b, const std::string& send) {
    const size_t before = CountSysId(b, kStrMailSent);
    return players.Run(b, send) && players.Until([&] { return CountSysId(b, kStrMailSent) > before; });
}

}  // namespace e2e
