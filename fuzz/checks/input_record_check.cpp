/*
 * Reads the text as an input record and follows one of two paths: a refusal must name its field
 * and carry no events or saves, while an accepted record must have its events in order and survive
 * being written and read again.
 */
#include "checks/input_record_check.h"

#include "autoplay/input_record.h"

namespace Brannock::Fuzz {

InputRecordReport CheckInputRecordText(std::string_view text) {
    using namespace Brannock::App::Autoplay;
    InputRecordReport report;
    const RecordReadResult first = ReadRecord(text);
    report.accepted = first.ok();
    report.error = first.error;
    if (!first.ok()) {
        // The colon and space part the field from the complaint, so an error without them names no
        // field.
        if (first.error.find(": ") == std::string::npos) report.violation = "a refusal names no field: " + first.error;
        else if (!first.record.events.empty() || !first.record.saves.empty()) report.violation = "a refused record kept data";
        return report;
    }
    // Equal frames are allowed, as several events may share one. In a run of 10 frames, events at
    // 3, 3 and 9 pass; 3 then 2 fails, and so does 10.
    std::int64_t previous = 0;
    for (const RecordedEvent& e : first.record.events) {
        if (e.frame < previous || e.frame < 0 || e.frame >= first.record.frames) {
            report.violation = "an accepted event lies outside the run or goes back in time";
            return report;
        }
        previous = e.frame;
    }
    const std::string written = WriteRecord(first.record);
    const RecordReadResult second = ReadRecord(written);
    if (!second.ok()) {
        report.violation = "a written record does not read back: " + second.error;
    } else if (WriteRecord(second.record) != written) {
        report.violation = "a record read back writes differently";
    }
    return report;
}

}  // namespace Brannock::Fuzz
