// Passwords and session tokens (libsodium): passwords are kept only as
// Argon2id hashes, tokens only as a hash of their bytes.
#pragma once

#include <QByteArray>
#include <QString>

namespace tarnvik::server {

// Starts libsodium; false when it cannot be used.
bool InitCredentials();

// The Argon2id hash of a password in libsodium's text form (algorithm,
// parameters, salt and hash together). Empty when the memory for it cannot
// be had. Takes about a tenth of a second and 64 MiB: never on the thread
// that relays moves.
QString HashPassword(const QString& password);
// True when the password is the one of the hash.
bool PasswordMatches(const QString& password, const QString& hash);

// A new session token: 32 random bytes as 43 characters of base64url.
QString NewToken();
// What the database keeps of a token: its BLAKE2b hash in hex. A stolen copy
// of the database gives no token that signs in.
QString TokenHash(const QString& token);

}  // namespace tarnvik::server
