#pragma once
// What the cloud fuzzer checks for one input: the text is the body of the database's answer to a
// read (the REST backend hands it to DataSnapshot::FromJson as it came) and, apart from that, the
// text of the local backend's file ("cloud.json"). For each:
//   - a parsed answer writes a text that parses back to the same value;
//   - the account's record read from it holds, field by field, the stored whole number when it
//     fits in 32 bits and 0 otherwise, the stored text or "" for the versions, and writes a text
//     that reads back;
//   - a file that is not a JSON document is never overwritten by a later write; a file that is
//     one keeps its other values and takes the written field.
#include <string>
#include <string_view>

namespace Brannock::Fuzz {

struct CloudReport {
    bool parsed = false;    // the answer was JSON
    bool fileUsed = false;  // the local backend accepted the file
    std::string violation;  // the first broken property, empty when all hold
};

[[nodiscard]] CloudReport CheckCloudText(std::string_view text);

}  // namespace Brannock::Fuzz
