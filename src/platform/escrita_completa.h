#pragma once
// Writing a whole buffer to an open file descriptor.
#include <QByteArray>

// Writes every byte of `bytes` to `fd`, going on after a short write or an interrupted call; false
// when the descriptor refuses the rest (the bytes written so far stay written).
bool EscreverTudo(int fd, const QByteArray& bytes);
