' A plain counting loop: the cost of the interpreter's statements and
' variables alone. loop.py does the same in Python.
Dim i, n, total
total = 0
n = 0
For i = 1 To 3000000
  n = n + 1
  If n > 9 Then n = 0
  total = total + n * 2 - 1
Next
WScript.Echo "loop", total, n
