# The same dictionary work as dict.vbs.


def main():
    d = {}
    for i in range(1, 300001):
        k = "key" + str(i % 20000)
        if k in d:
            d[k] = d[k] + 1
        else:
            d[k] = 1
    total = 0
    for k in list(d.keys()):
        total = total + d[k]
    print("dictionary", len(d), total)


main()
