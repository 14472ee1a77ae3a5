# The benchmark's work in Python 3, the same as work.vbs.
import math


def fib(n):
    if n < 2:
        return n
    return fib(n - 1) + fib(n - 2)


class Point:
    def __init__(self):
        self.x = None
        self.y = None

    def dist2(self):
        return self.x * self.x + self.y * self.y


def vb_round(x):
    return round(x)


def main():
    total = 0
    for i in range(1, 2000001):
        total = total + (i % 7) * 3 - i // 5
    f = 0.0
    for i in range(1, 1000001):
        f = f + i / 3 - math.sqrt(i) * 0.5
    print("arithmetic", total, vb_round(f))

    s = ""
    for i in range(1, 200001):
        s += chr(65 + i % 26)
    j = 0
    for i in range(1, 100001):
        if "XYZ" in s[i - 1:i + 9]:
            j += 1
    parts = s[:26000].replace("Z", "Z,").split(",")
    print("strings", len(s), j, len(parts) - 1, s[999:1004].lower().upper())

    print("recursion", fib(24))

    d = {}
    for i in range(1, 200001):
        k = "k" + str(i % 5000)
        if k in d:
            d[k] = d[k] + i
        else:
            d[k] = i
    total = 0
    for k in d.keys():
        total = total + d[k]
    print("dictionary", len(d), total)

    arr = [0] * 1000
    for i in range(1000):
        arr[i] = i * 2
    total = 0
    for j in range(300):
        for i in range(1000):
            total = total + arr[i]
    p = Point()
    f = 0
    for i in range(1, 200001):
        p.x = i % 100
        p.y = 3
        f = f + p.dist2()
    print("arrays", total, f)


main()
