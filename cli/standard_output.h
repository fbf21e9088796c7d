#pragma once

#include <string_view>

namespace kursy {

// Gives each of the standard descriptors 0, 1 and 2 that is closed a stand-in that refuses
// writes with EBADF, so that no file or socket the program opens later takes its number and
// receives what was meant for the terminal. Call first thing.
void HoldClosedStandardDescriptors();

// Writes all of text to fd; throws std::system_error with the system's reason when it cannot.
void WriteAll(int fd, std::string_view text);

}  // namespace kursy
