/*
 * Translates typed lines into calls of the debugger client, and the client's callbacks into lines
 * of output. The console hands itself to the client as its shell, so requests go out through
 * Command and the answers come back through the On... methods. Those answers belong to a later
 * Poll, so a caller has to keep polling between commands. Output is flushed after each command and
 * report, which lets a program reading it through a pipe follow along.
 */
#include "tools/dbgclient/zor_dbgconsole.h"

#include <cstdlib>
#include <cstring>
#include <sstream>

#include "runtime/zor_bytecodec.h"
#include "script/zor_scriptdbgrpc.h"

namespace {

// The rest of the line after the command word, without its leading spaces.
std::string Rest(std::istringstream& in) {
    // Takes the line as it stands, so spaces inside an expression or script survive; only leading
    // spaces go. With nothing left the result is an empty string.
    std::string rest;
    std::getline(in, rest);
    size_t start = rest.find_first_not_of(' ');
    return start == std::string::npos ? std::string() : rest.substr(start);
}

}  // namespace

SDbgConsole::SDbgConsole(std::ostream& out) : m_Out(out), m_Client(SCreateScriptDbgClient(this)) {}

SDbgConsole::~SDbgConsole() {
    m_Client->Release();
}

const char* SDbgConsole::Help() {
    return "commands: list | select <id> | break <source> <line> | clear <source> <line> |\n"
           "  watch <expression> | unwatch <expression> | layer <n> | into | over | out | go |\n"
           "  pause | do <script text> | quit\n";
}

void SDbgConsole::Connect(const char* host, int port, const char* account, const char* password) {
    m_Client->Start(host, port, account, password);
}

bool SDbgConsole::Command(const std::string& line) {
    std::istringstream in(line);
    std::string word;
    // A blank line holds no word; it does nothing and still returns true, so the session goes on.
    if (!(in >> word)) return true;
    if (word == "quit") return false;
    if (word == "list") {
        m_Client->QeuryDbgableList();
    } else if (word == "select") {
        uint32_t id;
        // A missing or unreadable number prints the help and sends nothing to the server.
        if (in >> id) {
            m_Client->SelectDbgTarget(id);
        } else {
            m_Out << Help();
        }
    } else if (word == "break" || word == "clear") {
        std::string source;
        int number;
        // The source is read as a single word, so a name with a space does not fit: "break my file
        // 5" fails on reading "file" as the number and prints the help.
        if (!(in >> source >> number)) {
            m_Out << Help();
        } else if (word == "break") {
            m_Client->AddBreakPoint(source.c_str(), number);
        } else {
            m_Client->RemoveBreakPoint(source.c_str(), number);
        }
    } else if (word == "watch") {
        m_Client->AddWatchExpression(Rest(in).c_str());
    } else if (word == "unwatch") {
        m_Client->RemoveWatchExpression(Rest(in).c_str());
    } else if (word == "layer") {
        int layer;
        if (in >> layer) {
            m_Client->ChangeCurStackLayer(layer);
        } else {
            m_Out << Help();
        }
    } else if (word == "into") {
        m_Client->StepInto();
    } else if (word == "over") {
        m_Client->StepOver();
    } else if (word == "out") {
        m_Client->StepOut();
    } else if (word == "go") {
        m_Client->Go();
    } else if (word == "pause") {
        m_Client->Pause();
    } else if (word == "do") {
        m_Client->DoString(Rest(in).c_str());
    } else {
        m_Out << Help();
    }
    m_Out.flush();
    return true;
}

void SDbgConsole::OnLogginResult(int code) {
    m_Out << "login " << code << std::endl;
}

void SDbgConsole::OnDbgableList(int count, const uint8_t* records) {
    // The records lie back to back at a fixed size. The three reads below must together use up
    // exactly one record, or the next id would be read from the wrong place.
    SByteReader in(records, size_t(count) * kDbgTargetRecord);
    for (int i = 0; i < count; ++i) {
        const uint32_t id = in.U32();
        const std::string_view name = in.TextView(kDbgTargetName);
        const std::string_view user = in.TextView(kDbgAccountField);
        // The dash stands in for an empty user, so the line keeps its last field: "target 0 World1
        // -".
        m_Out << "target " << id << " " << name << " " << (user.empty() ? "-" : user) << "\n";
    }
    m_Out.flush();
}

void SDbgConsole::OnSelectResult(int code) {
    m_Out << "select " << code << std::endl;
}

void SDbgConsole::OnBreak(const char* text) {
    // Puts the stack records on the line below "break" whether or not the text brings its own
    // leading newline, without adding a second one.
    m_Out << "break" << (text[0] == '\n' ? "" : "\n") << text << std::endl;
}

void SDbgConsole::OnExpressions(const char* text) {
    m_Out << "expr " << text << std::endl;
}

void SDbgConsole::OnStopped() {
    m_Out << "stopped" << std::endl;
}

void SDbgConsole::OnPrintMsg(const char* text) {
    m_Out << "print " << text << std::endl;
}
