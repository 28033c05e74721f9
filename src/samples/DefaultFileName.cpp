/*
 * Joins the folder, the date-time formatted for file names and ".txt" into one path; no separator
 * is added between them.
 */
#include "samples/DefaultFileName.h"

#include "platform/DateTimeText.h"

namespace samples {

std::string DefaultFileName(const std::string& folder, double now,
                            const platform::FormatSettings& settings) {
  return folder + platform::FormatFileNameDateTime(now, settings) + ".txt";
}

} // namespace samples
