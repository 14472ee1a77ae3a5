Class Account
  Private m_balance
  Public Owner, Items(3)
  Private Sub Class_Initialize: m_balance = 0: End Sub
  Private Sub Class_Terminate: Owner = Empty: End Sub
  Public Property Get Balance: Balance = m_balance: End Property
  Public Property Let Balance(v): If v < 0 Then Err.Raise 5
    m_balance = v
  End Property
  Public Default Function Describe(x): Describe = Owner & x: End Function
  Function Self: Set Self = Me: End Function
End Class
Set a = New Account: a.Owner = "ann": a.Balance = 10: a.Items(1) = a.Describe("!")
With a.Self
  .Balance = .Balance + 1
End With
Set b = a: Set a = Nothing: x = b("?") & b.Items(1)
