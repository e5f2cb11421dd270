#pragma once

#include "rules/scriptoutcome.h"

#include <QByteArray>
#include <QString>

#include <vector>

// What the program and its script helper say to each other over their socket: frames of a
// 32-bit length (little endian) and as many bytes. The program sends a request and reads its
// answer before it sends the next. A frame that does not read, or is longer than its limit,
// ends the conversation: the helper then exits, and the program stops the helper.
namespace ScriptProtocol {

// The helper's exit code when a script made it run out of memory.
constexpr int outOfMemoryExit = 86;
// The length of a frame's head, and the longest body either side reads.
constexpr int headSize = 4;
constexpr qint64 maxRequest = qint64(64) << 20;
constexpr qint64 maxAnswer = qint64(16) << 20;
// The longest message of the engine an answer carries, in characters.
constexpr int maxMessage = 1000;

struct Request
{
    enum class Type : quint8 { Run = 1, Check = 2 };
    Type type = Type::Run;
    QString code;
    // Overruns the script may still have in this request; once spent, the rest is not run.
    int overrunsLeft = 0;
    std::vector<ScriptInput> inputs; // Run
};
struct Answer
{
    std::vector<ScriptOutcome> outcomes; // one per input, or one for Check
    // The helper exits after this answer (it has used much processor time or memory); the next
    // request goes to a fresh one.
    bool retiring = false;
};

// A whole frame, head included.
QByteArray encode(const Request &request);
QByteArray encode(const Answer &answer);
// The body's length from a frame's head; -1 when it is over the limit.
qint64 bodySize(const char *head, qint64 limit);
// False when the body does not read as a whole.
bool decode(const QByteArray &body, Request *request);
bool decode(const QByteArray &body, Answer *answer);

} // namespace ScriptProtocol
