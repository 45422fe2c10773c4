# Judder: the change of the view's shift from one captured pair to the next
# (the larger axis), within a walk: from its first moved pair to its last,
# a walk ending at a cut or at four still pairs in a row. Even motion gives
# 0 at any speed; the start and the stop of a walk are not counted.
function flush(   i, a, b) {
    for (i = 2; i <= last; i++) {
        a = x[i] - x[i - 1]; b = y[i] - y[i - 1];
        a = a < 0 ? -a : a; b = b < 0 ? -b : b;
        print (a > b ? a : b)
    }
    n = 0; last = 0; still = 0
}
$3 < 0.6 { flush(); next }
{
    if ($1 == 0 && $2 == 0) {
        if (n == 0) next
        if (++still >= 4) { flush(); next }
    } else still = 0
    x[++n] = $1; y[n] = $2
    if ($1 != 0 || $2 != 0) last = n
}
END { flush() }
