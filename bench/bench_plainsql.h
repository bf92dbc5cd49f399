// What the database benchmarks share: the plain client of the baselines (a connection to the
// private game database, quoting, running statements) and the loop that keeps a number of
// operations in flight on a procedure channel, counting each completed one as an iteration,
// and the plain client's loop of the baselines.
// Used on the benchmark program's main thread.
#pragma once

#include <benchmark/benchmark.h>
#include <mysql.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

// A connection of the plain client (binary texts, several statements per query); null, with
// the reason on standard error, when it cannot be made.
inline MYSQL* SBenchConnect(const char* program, bool reconnect) {
    MYSQL* m = mysql_init(nullptr);
    my_bool on = reconnect ? 1 : 0;
    mysql_options(m, MYSQL_OPT_RECONNECT, &on);
    mysql_options(m, MYSQL_SET_CHARSET_NAME, "binary");
    if (mysql_real_connect(m, "localhost", "zorath", "zorath", "zorath", 0, nullptr,
                           CLIENT_MULTI_STATEMENTS) == nullptr) {
        std::fprintf(stderr, "%s: %s\n", program, mysql_error(m));
        mysql_close(m);
        return nullptr;
    }
    return m;
}

// Runs the statements and reads every result: false when the query failed; cell gets the
// first cell of the first result that has a row.
inline bool SBenchExec(MYSQL* m, const std::string& sql, std::string* cell = nullptr) {
    if (mysql_real_query(m, sql.data(), sql.size()) != 0) return false;
    do {
        if (MYSQL_RES* res = mysql_store_result(m)) {
            MYSQL_ROW row = cell != nullptr ? mysql_fetch_row(res) : nullptr;
            if (row != nullptr && row[0] != nullptr && cell->empty())
                cell->assign(row[0], mysql_fetch_lengths(res)[0]);
            mysql_free_result(res);
        }
    } while (mysql_next_result(m) == 0);
    return true;
}

inline std::string SBenchQuote(MYSQL* m, const std::string& bytes) {
    std::string out(bytes.size() * 2 + 1, '\0');
    out.resize(mysql_real_escape_string(m, out.data(), bytes.data(), bytes.size()));
    return "'" + out + "'";
}

// The benchmark's world, made on first use; the program ends with the message when it cannot be.
template <class World>
World& SBenchWorld(const char* failure) {
    static World w;
    static const bool ok = w.Init();
    if (!ok) {
        std::fprintf(stderr, "%s\n", failure);
        std::abort();
    }
    return w;
}

// One iteration per completed operation, with up to inFlight operations started ahead over
// count slots in turn. w.Start(i) starts the operation of slot i and says how many answers it
// waits for (0: the channel is full, drain first); w.Drain(answered) hands the answers over
// and calls answered(i) for each. Returns the operations completed.
template <class World>
int64_t SBenchRunInFlight(benchmark::State& state, int count, int inFlight, World& w) {
    std::vector<int32_t> pending(size_t(count), 0);
    int next = 0, running = 0, completed = 0;
    const auto answered = [&](int i) {
        if (i >= 0 && i < count && pending[size_t(i)] > 0 && --pending[size_t(i)] == 0) ++completed;
    };
    int64_t done = 0;
    for (auto _ : state) {
        while (running < inFlight && pending[size_t(next)] == 0) {
            pending[size_t(next)] = w.Start(next);
            if (pending[size_t(next)] == 0) break;
            next = (next + 1) % count;
            ++running;
        }
        while (completed == 0) w.Drain(answered);
        --completed;
        --running;
        ++done;
    }
    while (running > 0) {
        w.Drain(answered);
        running -= completed;
        completed = 0;
    }
    return done;
}

// One iteration per operation of the plain client's baseline: w.Plain(i) does slot i's
// operation over count slots in turn; a failed one ends the run with the client's error.
template <class World>
void SBenchRunPlain(benchmark::State& state, int count, World& w) {
    int i = 0;
    for (auto _ : state) {
        if (!w.Plain(i)) {
            state.SkipWithError(mysql_error(w.plain));
            break;
        }
        i = (i + 1) % count;
    }
    state.SetItemsProcessed(state.iterations());
}
