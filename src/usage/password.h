#pragma once

#include <QString>

// Store addresses are shown in messages; a password in one never is.
namespace usage {

// The text with every password in it replaced by ***, found without parsing
// the address, so that one that cannot be parsed is blanked too: after a
// scheme (postgresql:, postgres:, anything://), the user's part up to the
// last '@' loses what follows its first ':' (or %3A), and every option whose
// name holds "password" (?password=, &sslpassword=, percent-encoded or not)
// loses its value. A password may hold any character, so where the text
// leaves it open, more is blanked rather than less. Text without a scheme,
// such as a file path, comes back as it is.
QString blankPassword(const QString& text);

} // namespace usage
