# The same plain counting loop as loop.vbs, inside a function as Python
# programs are written.


def main():
    total = 0
    n = 0
    for _ in range(1, 3000001):
        n = n + 1
        if n > 9:
            n = 0
        total = total + n * 2 - 1
    print("loop", total, n)


main()
