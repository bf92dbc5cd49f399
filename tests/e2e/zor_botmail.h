// Mail played by the test bots: the letters of a bot's last list page, mail steps run until the
// server answers them (again while it finds a step too quick after the one before), a letter
// found by its sender and sums, and a letter sent. Used on the test's thread only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "social/zor_mailproto.h"
#include "tools/bot/zor_bot.h"
#include "zor_botplayers.h"

namespace e2e {

// The mails of the last list page (130/2) b got.
std::vector<mailproto::SMailBasicDesc> ListedMails(const bot::SBot& b);
// Runs a mail step and waits for the message 130/sub that answers it, running it again when the
// server found it too quick after the step before.
bool MailAnswered(SPlayers& players, bot::SBot& b, const std::string& step, uint8_t sub);
// Opens b's mail window and lists the first page; the listed mail from sender with that money
// and price, or an id of 0.
mailproto::SMailBasicDesc FindMail(SPlayers& players, bot::SBot& b, const std::string& sender, int32_t money,
                                   int32_t price);
// Sends a mail (the step "mail send ...") and waits for the result that says it was sent.
bool MailSent(SPlayers& players, bot::SBot& b, const std::string& send);

}  // namespace e2e
