/* read_range_baseline: the least a search process must do, as a floor for the whole-process
 * rows of els_cli_bench. A static C program that starts, reads the letters FIRST..LAST (both
 * inclusive) of a letter file with one pread, touches every byte (sums them) and prints the
 * sum, so that nothing is optimised away.
 *
 *   read_range_baseline FILE FIRST LAST
 *
 * Exit code 0 when the whole range was read, 1 otherwise. */

#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <unistd.h>

int main(int argc, char** argv) {
    if (argc != 4) {
        fprintf(stderr, "usage: read_range_baseline FILE FIRST LAST\n");
        return 1;
    }
    const long first = strtol(argv[2], NULL, 10);
    const long last = strtol(argv[3], NULL, 10);
    if (first < 0 || last < first) {
        fprintf(stderr, "read_range_baseline: bad range %s..%s\n", argv[2], argv[3]);
        return 1;
    }
    const size_t length = (size_t)(last - first + 1);
    unsigned char* letters = malloc(length);
    const int fd = open(argv[1], O_RDONLY);
    if (!letters || fd < 0) {
        perror(argv[1]);
        return 1;
    }
    size_t got = 0;
    while (got < length) {
        const ssize_t n = pread(fd, letters + got, length - got, (off_t)(first + (long)got));
        if (n <= 0)
            break;
        got += (size_t)n;
    }
    close(fd);
    if (got != length) {
        fprintf(stderr, "read_range_baseline: %s ends before letter %ld\n", argv[1], last);
        return 1;
    }
    unsigned long sum = 0;
    for (size_t i = 0; i < length; ++i)
        sum += letters[i];
    printf("%zu letters, sum %lu\n", length, sum);
    free(letters);
    return 0;
}
