var searchData=
[
  ['tiltparamatx_0',['tiltParamATx',['../structOrvane_1_1Motion_1_1AngleAdjustment_1_1AngleAdjustParameter.html#af13bf1fd51b0e74e2ff47bdcefd153c7',1,'Orvane::Motion::AngleAdjustment::AngleAdjustParameter']]],
  ['tiltparambtx_1',['tiltParamBTx',['../structOrvane_1_1Motion_1_1AngleAdjustment_1_1AngleAdjustParameter.html#a64dc5e3f929198ee1e18e63451034263',1,'Orvane::Motion::AngleAdjustment::AngleAdjustParameter']]],
  ['tiltparamctx_2',['tiltParamCTx',['../structOrvane_1_1Motion_1_1AngleAdjustment_1_1AngleAdjustParameter.html#a40d92330ba8f6c21dad0af265482d853',1,'Orvane::Motion::AngleAdjustment::AngleAdjustParameter']]],
  ['tiltparametx_3',['tiltParamETx',['../structOrvane_1_1Motion_1_1AngleAdjustment_1_1AngleAdjustParameter.html#a692827bb8adf58ca96b7d8322e42917b',1,'Orvane::Motion::AngleAdjustment::AngleAdjustParameter']]],
  ['tiltparamftx_4',['tiltParamFTx',['../structOrvane_1_1Motion_1_1AngleAdjustment_1_1AngleAdjustParameter.html#ada2788c7803e8c7e1bf2eb37f945ba72',1,'Orvane::Motion::AngleAdjustment::AngleAdjustParameter']]],
  ['tiltparamg_5',['tiltParamG',['../structOrvane_1_1Motion_1_1AngleAdjustment_1_1AngleAdjustParameter.html#a6747bc66e89e3b2fe3e5221dcaee04a0',1,'Orvane::Motion::AngleAdjustment::AngleAdjustParameter']]],
  ['tiltparamh_6',['tiltParamH',['../structOrvane_1_1Motion_1_1AngleAdjustment_1_1AngleAdjustParameter.html#a4e6ab5bd04909fdf3270d9e63406faf0',1,'Orvane::Motion::AngleAdjustment::AngleAdjustParameter']]],
  ['txaxisid_7',['txAxisID',['../structOrvane_1_1Motion_1_1AngleAdjustment_1_1AngleAdjustParameter.html#a79b6aa82c3bf5161c0d464e70c74299a',1,'Orvane::Motion::AngleAdjustment::AngleAdjustParameter']]],
  ['tyaxisid_8',['tyAxisID',['../structOrvane_1_1Motion_1_1AngleAdjustment_1_1AngleAdjustParameter.html#a920ac180192a8078b3e90128aa2f6172',1,'Orvane::Motion::AngleAdjustment::AngleAdjustParameter']]]
];
