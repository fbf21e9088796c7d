// Writes a generated rates document to standard output, for a loopback server to answer with:
// rates_body EMPTY_ROWS gives GenerateEmptyRowsDocument(EMPTY_ROWS).
#include <cstdio>
#include <cstdlib>
#include <string>

#include "bench/rates_document_generator.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fputs("usage: rates_body EMPTY_ROWS\n", stderr);
        return 2;
    }
    const std::string body = kursy::GenerateEmptyRowsDocument(std::atoi(argv[1]));
    return std::fwrite(body.data(), 1, body.size(), stdout) == body.size() ? 0 : 1;
}
